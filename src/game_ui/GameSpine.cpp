/*
 * Stands in for skeletal animation by scaling the object's transform: SetAnimation starts a Run
 * coroutine that either pulses until replaced or pops in, waits out the name's length and raises
 * complete. Each start, clear or disable bumps serial_, and a Run holding an older number ends
 * without raising complete.
 */
#include "game_ui/GameSpine.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

float GameSpine::DurationOf(const std::string& a) {
    if (a == "good" || a == "great" || a == "perfect" || a == "amazing") return 1.2f;
    if (a == "animation" || a == "animation_e") return 1.6f;
    if (a == "click") return 0.6f;
    if (a.size() == 2 && a[1] == '1') return 0.7f;  // grade letter entrance
    return 0.8f;
}

void GameSpine::SetAnimation(const std::string& animation, bool looping) {
    // The resting scale is read once, before the first pulse or pop changes it; a later reading
    // could catch a mid-animation size.
    if (!baseKnown_) {
        baseScale_ = transform()->localScale();
        baseKnown_ = true;
    }
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale(baseScale_);
    current = animation;
    loop = looping;
    if (onStart) onStart(animation);
    const int serial = ++serial_;
    if (isActiveAndEnabled()) StartCoroutine(Run(animation, looping, serial));
}

void GameSpine::ClearTrack() {
    ++serial_;
    current.clear();
    StopAllCoroutines();
    engine::Tweens::Kill(transform());
    if (baseKnown_) transform()->SetLocalScale(baseScale_);
}

void GameSpine::OnDisable() {
    // A hidden animation pauses; it starts again from its beginning when the object is shown.
    ++serial_;
    if (baseKnown_) transform()->SetLocalScale(baseScale_);
}

void GameSpine::OnEnable() {
    if (current.empty()) return;
    const int serial = ++serial_;
    StartCoroutine(Run(current, loop, serial));
}

engine::Co GameSpine::Run(std::string animation, bool looping, int serial) {
    if (looping) {
        // A slow breathing pulse for as long as the animation runs.
        float t = 0;
        while (serial == serial_) {
            t += engine::Time::deltaTime();
            // Scale swings between 0.96 and 1.04, one breath about every 1.57 seconds.
            const float k = 1.0f + 0.04f * std::sin(t * 4.0f);
            transform()->SetLocalScale({baseScale_.x * k, baseScale_.y * k, baseScale_.z});
            co_await engine::NextFrame();
        }
        co_return;
    }
    const float d = DurationOf(animation);
    transform()->SetLocalScale({baseScale_.x * 0.3f, baseScale_.y * 0.3f, baseScale_.z});
    // At most a quarter second: "click" lasts 0.6, half is 0.3, so 0.25 wins.
    engine::Tweens::Scale(transform(), baseScale_, std::min(0.25f, d * 0.5f))->SetEase(engine::Ease::OutBack);
    co_await engine::WaitForSeconds(d);
    if (serial != serial_) co_return;
    // Cleared before the event, so a listener may start the next animation without it being wiped
    // here.
    current.clear();
    complete.Invoke(animation);
}
