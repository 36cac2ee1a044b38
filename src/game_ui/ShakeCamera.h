#pragma once
// Camera shake with a queue of requests. Sits on the main camera; each request (type, duration,
// power) shakes for its duration, one after another, and the camera ends exactly where it began.
//   type 0: random offsets inside a disc of radius power
//   type 1: side-to-side swing along the camera's right vector
//   type 2: vertical swing along the camera's up vector
#include <deque>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"

class ShakeCamera : public engine::Component {
public:
    struct Param {
        float shakeType = 0;
        float duration = 0;
        float power = 0;
    };

    std::deque<Param> paramQueue;
    bool isPlaying = false;
    bool isShake = false;
    float shakeType = 0;
    float duration = 0;
    float power = 0;
    engine::Vector3 orgPos{};
    engine::Vector3 deltaPos{};

    // The shaker of the main camera (added when missing); none without a main camera.
    static ShakeCamera* OfMainCamera();

    void Play(float type, float time, float strength);
    void Stop();

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Co DoUpdate();
    engine::CoroutineHandle running_ = 0;
};
