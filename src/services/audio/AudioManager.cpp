/*
 * Plays music and sounds through two audio sources that are made when first needed. The settings
 * live in `data`: each setter writes there first and then to its source if that exists, so a
 * source made later starts with the same values. Playing does not test the switches; a
 * switched-off source is muted instead.
 */
#include "services/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "services/audio/AudioClipSetting.h"

namespace VektaFramework {

namespace {
// 1.5 gives 1 and -0.2 gives 0. NaN and infinities give 1, as std::clamp would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
}  // namespace

AudioSource* AudioManager::EnsureMusicSource() {
    if (!_musicSource) {
        AudioSource* s = gameObject()->AddComponent<AudioSource>();
        s->loop = true;
        s->isMusic = true;
        // Apply the switches at once: a player made after the start step must not be audible
        // while music is off.
        s->SetMute(!data->isMusicOn);
        s->SetVolume(data->musicVolume);
        _musicSource = s;
    }
    return _musicSource.get();
}

AudioSource* AudioManager::EnsureSoundSource() {
    if (!_soundSource) {
        AudioSource* s = gameObject()->AddComponent<AudioSource>();
        s->loop = false;
        s->SetMute(!data->isSoundOn);
        s->SetVolume(data->soundVolume);
        _soundSource = s;
    }
    return _soundSource.get();
}

void AudioManager::OnStart() {
    EnsureMusicSource();
    EnsureSoundSource();
    // The Ensure calls apply settings only to a source they make, so one that already existed gets
    // the current values here.
    _musicSource->SetMute(!data->isMusicOn);
    _musicSource->SetVolume(data->musicVolume);
    _soundSource->SetMute(!data->isSoundOn);
    _soundSource->SetVolume(data->soundVolume);
}

void AudioManager::SetIsMusicOn(bool on) {
    data->isMusicOn = on;
    if (_musicSource) _musicSource->SetMute(!on);
}

void AudioManager::SetIsSoundOn(bool on) {
    data->isSoundOn = on;
    if (_soundSource) _soundSource->SetMute(!on);
}

void AudioManager::SetMusicVolume(float v) {
    data->musicVolume = Clamp01(v);
    // Uses the stored value, which is already limited to 0..1, and not the raw argument.
    if (_musicSource) _musicSource->SetVolume(data->musicVolume);
}

void AudioManager::SetSoundVolume(float v) {
    data->soundVolume = Clamp01(v);
    if (_soundSource) _soundSource->SetVolume(data->soundVolume);
}

void AudioManager::PlayMusic(const std::string& key) {
    AudioSource* music = EnsureMusicSource();
    auto clip = AudioClipSetting::Instance()->audioClips.Find(key);
    if (!clip) return;
    // Asking for the music that is already playing lets it run on instead of starting over.
    if (music->clip() == clip && music->isPlaying()) return;
    if (music->clip() == clip && !music->isPlaying()) {
        music->Play();
        return;
    }
    music->Stop();
    music->SetClip(clip);
    music->Play();
}

void AudioManager::PlaySound(const std::string& key) {
    auto clip = AudioClipSetting::Instance()->audioClips.Find(key);
    if (!clip) return;
    PlaySound(clip);
}

void AudioManager::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    StartCoroutine(OneShot(clip));
}

engine::Co AudioManager::OneShot(std::shared_ptr<AudioClip> clip) {
    // The sound starts a frame after the request. The coroutine holds its own shared pointer
    // meanwhile, but the clip may have stopped being alive, so that is tested after the wait.
    co_await engine::NextFrame{};
    AudioSource* sound = EnsureSoundSource();
    if (clip && clip->IsAlive()) sound->PlayOneShot(clip);
}

}  // namespace VektaFramework
