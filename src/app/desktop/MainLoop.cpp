// The desktop frame loop: measures each frame, caps the frame rate and rests while nothing changes.
#include "app/MainLoop.h"

#include <SDL.h>

#include <chrono>

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/render/Display.h"

namespace app {

void RunMainLoop(const LoopOptions& o, std::function<void(long long frames)> finish) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    long long frame = 0;
    while (!engine::World::quitRequested() && (o.frames < 0 || frame < o.frames)) {
        // SDL turns SIGTERM and SIGINT into its quit event; without a window nothing else reads
        // the event queue, so a headless run looks for it here and quits the normal way.
        if (!o.windowed && SDL_QuitRequested()) break;
        const auto start = clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        if (o.fixedDt > 0)
            dt = o.fixedDt;
        else if (frame == 0)
            dt = 1.0f / 60.0f;
        engine::World::Frame(dt);
        ++frame;
        // While minimised, or while nothing changes on screen and no input comes, wait for an
        // event (at most 0.1 s, or 0.25 s after 3 s of stillness) instead of running frames at
        // full rate.
        if (o.windowed && engine::Display::Rest()) continue;
        if (o.paced) {
            // Do not spin: cap at the target frame rate (vsync usually waits already).
            int fps = engine::Application::targetFrameRate();
            if (fps <= 0 || fps > 240) fps = 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto used = clock::now() - start;
            if (used < budget) SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - used).count()));
        }
    }
    finish(frame);
}

}  // namespace app
