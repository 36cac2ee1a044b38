#pragma once
// Deterministic driver of the world: fixed frame deltas, a seeded random source, a set clock,
// scripted pointer and key input. Tests, the simulator and benchmarks use it.
//
//   engine::Driver d;                 // fresh world, seed 1, 1080 x 1920, a temporary data folder
//   d.Frames(10);
//   d.TapWorld({0, 1, 0});            // press and release at a world point (main camera)
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

struct DriverOptions {
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dt = 1.0f / 60.0f;
    // Empty: a fresh temporary folder, removed when the driver ends.
    std::string dataDir;
    // The wall clock follows the frames from this instant (UTC).
    std::string clockStart = "2026-06-15T04:00:00Z";
    bool keepDataDir = false;
    // Input also comes from SDL's event queue (keys, the mouse and game controllers sent to SDL
    // reach the game as they do from a window); SDL's events and game-controller support are
    // started for the driver's life.
    bool sdlEvents = false;
};

class Driver {
public:
    explicit Driver(const DriverOptions& options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void Frame();
    void Frame(float dt);
    void Frames(int n);
    void Seconds(float seconds);
    // Runs frames until `done` is true; false if it was not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);

    // Pointer in screen pixels (origin bottom left).
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void Tap(Vector2 screen);  // down, one frame, up, one frame
    // The same at world points seen by the main camera.
    Vector2 WorldToScreen(Vector3 world) const;
    void PressWorld(Vector3 world);
    void MoveWorld(Vector3 world);
    void ReleaseWorld(Vector3 world);
    void TapWorld(Vector3 world);
    // Key pressed in one frame and released in the next.
    void Key(KeyCode key);

    void Pause();  // application goes to the background
    void Resume();
    void Quit();  // quit notifications (saves) run

    void SetClock(Clock::time_point t);
    void AdvanceClock(std::chrono::milliseconds d);

    const std::string& dataDir() const { return dataDir_; }
    float dt() const { return dt_; }
    void SetDt(float dt) { dt_ = dt; }

private:
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool sdlStarted_ = false;
    float dt_;
};

}  // namespace engine
