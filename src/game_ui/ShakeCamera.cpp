/*
 * Moves the camera by a small offset in each late update while a request is active. Play queues
 * requests and starts one coroutine, which takes them in order, sets the current type, duration
 * and power, and waits; LateUpdate reads those fields and applies the offset. Stop ends everything
 * and puts the camera back at orgPos.
 */
#include "game_ui/ShakeCamera.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"

using engine::Vector3;

ShakeCamera* ShakeCamera::OfMainCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    if (auto* s = cam->GetComponent<ShakeCamera>()) return s;
    return cam->gameObject()->AddComponent<ShakeCamera>();
}

void ShakeCamera::Play(float type, float time, float strength) {
    paramQueue.push_back({type, time, strength});
    if (!isPlaying) {
        // Taken only while idle. During a shake the position includes an offset, and storing it
        // would make the camera drift.
        orgPos = transform()->position();
        isPlaying = true;  // set before the sequence runs so a second Play in this frame only queues
        running_ = StartCoroutine(DoUpdate());
    }
}

engine::Co ShakeCamera::DoUpdate() {
    isPlaying = true;
    for (;;) {
        if (paramQueue.empty()) {
            // Cleared before Stop, which would otherwise stop the coroutine that is calling it.
            running_ = 0;
            Stop();
            co_return;
        }
        Param p = paramQueue.front();
        paramQueue.pop_front();
        shakeType = p.shakeType;
        duration = p.duration;
        power = p.power;
        isShake = false;
        transform()->SetPosition(orgPos);
        deltaPos = Vector3::Zero();
        // Requests of 0.05 seconds or less are dropped, and the loop takes the next one without
        // waiting.
        if (duration > 0.05f) {
            isShake = true;
            co_await engine::WaitForSeconds(duration);
        }
    }
}

void ShakeCamera::LateUpdate() {
    if (!isShake) return;
    const int type = static_cast<int>(shakeType);
    // An unknown or fractional type such as 1.5 moves nothing, yet its duration still runs in the
    // queue.
    if (type < 0 || type > 2 || static_cast<float>(type) != shakeType) return;
    // Removing last frame's offset first keeps offsets from adding up and preserves movement made
    // by other code during this request.
    Vector3 pos = transform()->position() - deltaPos;
    if (type == 0) {
        // A uniform point inside the unit sphere, by rejection.
        float x, y, z;
        do {
            x = engine::Random::Range(-1.0f, 1.0f);
            y = engine::Random::Range(-1.0f, 1.0f);
            z = engine::Random::Range(-1.0f, 1.0f);
        } while (x * x + y * y + z * z > 1.0f);
        deltaPos = {x * power, y * power, 0};
    } else {
        const float deg = transform()->rotationZ() * 3.14159265f / 180.0f;
        Vector3 axis = type == 1 ? Vector3{std::cos(deg), std::sin(deg), 0} : Vector3{-std::sin(deg), std::cos(deg), 0};
        deltaPos = {axis.x * power, axis.y * power, 0};
        // The sign flips each frame, so a power of 0.2 swings to +0.2, then -0.2. Only the working
        // copy changes.
        power = -power;
    }
    transform()->SetPosition(pos + deltaPos);
}

void ShakeCamera::Stop() {
    if (running_) {
        const engine::CoroutineHandle h = running_;
        running_ = 0;
        StopCoroutine(h);
    }
    isPlaying = false;
    isShake = false;
    if (gameObject()) transform()->SetPosition(orgPos);
    deltaPos = Vector3::Zero();
    paramQueue.clear();
}

void ShakeCamera::OnDisable() {
    // Stop writes orgPos, so calling it while idle would throw the camera back to an old position.
    if (isPlaying || isShake) Stop();
}
