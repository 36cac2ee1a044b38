/*
 * Keeps each player's state and forwards changes to whichever AudioOutput is current. A player
 * updates its own fields first and then calls the output, which reads volume, mute and clip back
 * from it. With no output installed, a static mixer adapter passes the calls to the engine.
 */
#include "services/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace VektaFramework {

namespace {

// Sends the players' state to the engine's mixer: the music player to its music track, the
// effects player to its effects (volume and mute apply to all effects).
class MixerOutput : public AudioOutput {
public:
    void Play(AudioSource& s) override {
        if (!s.clip()) return;
        if (s.isMusic) {
            // Volume and mute go first, so the clip starts at the player's level; the 1.0f then
            // leaves that volume unscaled.
            Changed(s);
            engine::Audio::PlayMusic(s.clip()->name(), s.loop, 1.0f);
        } else {
            Changed(s);
            engine::Audio::PlayOneShot(s.clip()->name(), 1.0f);
        }
    }
    void Stop(AudioSource& s) override {
        if (s.isMusic) engine::Audio::StopMusic();
    }
    void PlayOneShot(AudioSource& s, const AudioClip& clip) override {
        Changed(s);
        engine::Audio::PlayOneShot(clip.name(), 1.0f);
    }
    void Changed(AudioSource& s) override {
        if (s.isMusic) {
            engine::Audio::SetMusicVolume(s.volume());
            engine::Audio::SetMusicMute(s.mute());
        } else {
            engine::Audio::SetSoundVolume(s.volume());
            engine::Audio::SetSoundMute(s.mute());
        }
    }
    void Released(AudioSource& s) override {
        if (s.isMusic && s.isPlaying()) engine::Audio::StopMusic();
    }
};

// Returns a reference so that SetCurrent can assign through it. The pointer is not owned: an
// installed output must outlive its use.
AudioOutput*& CurrentOutput() {
    static AudioOutput* out = nullptr;
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, std::string file) {
    auto c = std::make_shared<AudioClip>();
    c->SetName(std::move(name));
    c->file = std::move(file);
    return c;
}

AudioOutput* AudioOutput::Current() {
    static MixerOutput mixer;
    return CurrentOutput() ? CurrentOutput() : &mixer;
}
void AudioOutput::SetCurrent(AudioOutput* output) { CurrentOutput() = output; }

void AudioSource::SetMute(bool m) {
    if (mute_ == m) return;
    mute_ = m;
    if (auto* o = AudioOutput::Current()) o->Changed(*this);
}

void AudioSource::SetVolume(float v) {
    // NaN would pass through clamp, so non-finite values become full volume.
    if (!std::isfinite(v)) v = 1.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    if (volume_ == v) return;
    volume_ = v;
    if (auto* o = AudioOutput::Current()) o->Changed(*this);
}

void AudioSource::Play() {
    if (!clip_) return;
    // Stays true until Stop, even if the clip ends by itself; Released relies on it to stop the
    // music.
    playing_ = true;
    ++playCount_;
    if (auto* o = AudioOutput::Current()) o->Play(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* o = AudioOutput::Current()) o->Stop(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c) {
    if (!c) return;
    // At 64 entries the oldest is dropped, so the 65th clip leaves the list at 64.
    if (oneShots_.size() >= kMaxRecentOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(c);
    if (auto* o = AudioOutput::Current()) o->PlayOneShot(*this, *c);
}

void AudioSource::OnDestroy() {
    if (auto* o = AudioOutput::Current()) o->Released(*this);
}

}  // namespace VektaFramework
