/*
 * Keeps the playing state of a source and forwards each change to the one current AudioOutput. The
 * state is updated before the output is called, so the output sees the new values, and with no
 * output set the source still records them.
 */
#include "framework/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace VektaFramework {

namespace {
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

AudioOutput* AudioOutput::Current() { return CurrentOutput(); }
void AudioOutput::SetCurrent(AudioOutput* output) { CurrentOutput() = output; }

void AudioSource::SetMute(bool m) {
    if (mute_ == m) return;
    mute_ = m;
    if (auto* o = AudioOutput::Current()) o->Changed(*this);
}

void AudioSource::SetVolume(float v) {
    // A NaN would pass through the clamp and never equal the stored volume, so non-finite values
    // become full volume.
    if (!std::isfinite(v)) v = 1.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    if (volume_ == v) return;
    volume_ = v;
    if (auto* o = AudioOutput::Current()) o->Changed(*this);
}

void AudioSource::Play() {
    if (!clip_) return;
    playing_ = true;
    // Playing again without a stop also counts and reaches the output again.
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
    // One-shots are recorded apart from `clip_` and leave `playing_` alone.
    oneShots_.push_back(c);
    if (auto* o = AudioOutput::Current()) o->PlayOneShot(*this, *c);
}

void AudioSource::OnDestroy() {
    if (auto* o = AudioOutput::Current()) o->Released(*this);
}

}  // namespace VektaFramework
