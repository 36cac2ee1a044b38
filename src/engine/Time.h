#pragma once
// Game time (scaled, paused by time scale 0), real time and frame counting. The frame delta
// comes from the driver: the window loop measures it, tests and the simulator set it.
namespace engine {

class Time {
public:
    static float time();                  // game seconds since start
    static float deltaTime();             // game seconds of this frame (0 while paused)
    static float unscaledTime();          // real seconds since start
    static float unscaledDeltaTime();     // real seconds of this frame
    static float realtimeSinceStartup();  // same as unscaledTime
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
    static float fixedDeltaTime();  // 0.02
    static float fixedTime();
    static bool inFixedStep();
    // A single frame never advances game time by more than this (real time is not capped).
    static float maximumDeltaTime();
};

}  // namespace engine
