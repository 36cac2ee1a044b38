/*
 * Turns a component's settings into AudioManager calls; the delay applies to sounds, while music
 * starts at once.
 */
#include "services/audio/AudioPlayer.h"

#include "framework/util/Utils.h"
#include "services/audio/AudioManager.h"

namespace VektaFramework {

void AudioPlayer::Play() {
    if (type == AudioType::Music) {
        AudioManager::Instance()->PlayMusic(audioName);
        return;
    }
    if (!delay) {
        AudioManager::Instance()->PlaySound(audioName);
        return;
    }
    // The delayed call captures this copy, so it needs nothing from the component.
    const std::string key = audioName;
    Utils::DelayInvoke(this, delayTime, [key] { AudioManager::Instance()->PlaySound(key); });
}

void AudioPlayer::OnEnable() {
    if (playOnAwake) Play();
}

}  // namespace VektaFramework
