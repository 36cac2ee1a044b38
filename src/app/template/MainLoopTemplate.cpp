// The app's part of a new platform (TS_PLATFORM, cmake/Platforms.cmake): copy this folder to
// app/<platform>/ and write the frame loop the platform wants.
// Owed (app/MainLoop.h): World::Frame once per frame with the real time since the last one (or
// options.fixedDt), until the game asks to quit or options.frames frames ran, then `finish` once
// with the number of frames (the quit path: notifications, saves). A loop the platform drives
// (a browser's animation frames) returns at once and calls `finish` from its last frame. The
// desktop: a plain loop that rests while nothing changes (desktop/MainLoop.cpp).
#include <chrono>

#include "app/MainLoop.h"
#include "engine/World.h"

namespace app {

void RunMainLoop(const LoopOptions& o, std::function<void(long long frames)> finish) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    long long frame = 0;
    while (!engine::World::quitRequested() && (o.frames < 0 || frame < o.frames)) {
        const auto now = clock::now();
        const float dt = o.fixedDt > 0 ? o.fixedDt : frame == 0 ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        engine::World::Frame(dt);
        ++frame;
    }
    finish(frame);
}

}  // namespace app
