/*
 * Runs the engine's world from a script, without a window. The constructor sets up process-wide
 * state (world, random seed, screen, data path, clock, optionally SDL events), the frame methods
 * advance it, and the destructor resets the world and gives back SDL, the clock and the folder.
 * Pointer calls only inject input, while Tap and Key also run the frames between press and
 * release. Because that state is global, two drivers alive at once would disturb each other.
 */
#include "engine/Driver.h"

#include <cmath>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SdlInput.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"

namespace engine {

Driver::Driver(const DriverOptions& o) : dt_(o.dt) {
    World::Reset();
    Audio::SetRecording(true);  // tests read what was played
    Random::InitState(o.seed);
    Screen::SetSize(o.screenWidth, o.screenHeight);
    Screen::ClearSafeArea();
    if (o.dataDir.empty()) {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer, and
        // returns null on failure.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tumblestack-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            dataDir_ = made;
            // Only a folder made here is ever deleted; the fixed fallback and a caller's own
            // folder stay.
            ownsDataDir_ = !o.keepDataDir;
        } else {
            dataDir_ = (std::filesystem::temp_directory_path() / "tumblestack-test").string();
            std::filesystem::create_directories(dataDir_);
        }
    } else {
        dataDir_ = o.dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
    }
    Application::SetPersistentDataPath(dataDir_);
    Clock::time_point start;
    // An unreadable clockStart falls back to the same instant as the option's default, 2026-06-15
    // 04:00 UTC.
    if (!Clock::ParseUtc(o.clockStart, start)) start = std::chrono::system_clock::from_time_t(1781496000);
    Clock::FollowFrames(start);
    if (o.sdlEvents) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
            sdlStarted_ = true;
            // Events queued before this driver must not reach its run.
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SdlInput::InstallWindowlessPump();
        } else {
            Log::Error(std::string("driver: SDL's events did not start (") + SDL_GetError() + ")");
        }
    }
}

Driver::~Driver() {
    // The world is torn down first, while SDL and the data folder still exist.
    World::Reset();
    if (sdlStarted_) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
    Audio::SetRecording(false);
    Clock::UseSystem();
    if (ownsDataDir_) {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which would end the program
        // if it left a destructor.
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Driver::Frame() { World::Frame(dt_); }
void Driver::Frame(float dt) { World::Frame(dt); }
void Driver::Frames(int n) {
    for (int i = 0; i < n; ++i) World::Frame(dt_);
}
void Driver::Seconds(float s) {
    // Rounds to the nearest frame, with at least one: at 1/60, 0.5 s is 30 frames and 0.001 s is
    // 1.
    const int n = static_cast<int>(std::lround(s / dt_));
    Frames(n < 1 ? 1 : n);
}
bool Driver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // The test comes before each frame, so a condition already true costs none; the last call
    // covers the final frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        World::Frame(dt_);
    }
    return done();
}

void Driver::PointerDown(Vector2 s) { Input::InjectPointerDown(s); }
void Driver::PointerMove(Vector2 s) { Input::InjectPointerMove(s); }
void Driver::PointerUp(Vector2 s) { Input::InjectPointerUp(s); }
void Driver::Tap(Vector2 s) {
    PointerDown(s);
    Frame();
    PointerUp(s);
    Frame();
}

Vector2 Driver::WorldToScreen(Vector3 world) const {
    Camera* cam = Camera::main();
    if (!cam) {
        Log::Warning("driver: no main camera to aim the pointer with");
        return {0, 0};
    }
    return cam->WorldToScreenPoint(world).xy();
}
void Driver::PressWorld(Vector3 w) { PointerDown(WorldToScreen(w)); }
void Driver::MoveWorld(Vector3 w) { PointerMove(WorldToScreen(w)); }
void Driver::ReleaseWorld(Vector3 w) { PointerUp(WorldToScreen(w)); }
// The point is projected once, so press and release share a pixel even if the camera moves between
// them.
void Driver::TapWorld(Vector3 w) { Tap(WorldToScreen(w)); }
void Driver::Key(KeyCode k) {
    Input::InjectKeyDown(k);
    Frame();
    Input::InjectKeyUp(k);
    Frame();
}

void Driver::Pause() { World::Pause(true); }
void Driver::Resume() { World::Pause(false); }
void Driver::Quit() { World::Quit(); }
void Driver::SetClock(Clock::time_point t) { Clock::FollowFrames(t); }
// Sets a new starting instant; the clock goes on following the frames from there.
void Driver::AdvanceClock(std::chrono::milliseconds d) { Clock::FollowFrames(Clock::Now() + d); }

}  // namespace engine
