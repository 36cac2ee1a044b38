// Connects the framework's audio players to the engine's mixer.
#include "app/AudioBridge.h"

#include "engine/audio/Audio.h"
#include "services/audio/AudioSource.h"

namespace app {
namespace {

// Remembers the source that last started looping music, because the mixer calls take a file and no
// source. Effects are not tracked once started.
class MixerOutput final : public VektaFramework::AudioOutput {
public:
    void Play(VektaFramework::AudioSource& s) override {
        if (!s.clip()) return;
        if (s.loop) {
            music_ = &s;
            // Mute and volume go to the mixer before the clip starts, so its first moment already
            // has this source's settings.
            Changed(s);
            // Play starts the clip from its beginning, also when it is the current track.
            if (engine::Audio::currentMusic() == s.clip()->file) engine::Audio::StopMusic();
            engine::Audio::PlayMusic(s.clip()->file, true, 1.0f);
        } else {
            Changed(s);
            engine::Audio::PlayOneShot(s.clip()->file, 1.0f);
        }
    }
    void Stop(VektaFramework::AudioSource& s) override {
        // A source that is not the current music is passed over, so a replaced track's source
        // cannot silence the newer one.
        if (&s == music_) engine::Audio::StopMusic();
    }
    void PlayOneShot(VektaFramework::AudioSource& s, const VektaFramework::AudioClip& clip) override {
        Changed(s);
        engine::Audio::PlayOneShot(clip.file, 1.0f);
    }
    void Changed(VektaFramework::AudioSource& s) override {
        if (s.loop) {
            engine::Audio::SetMusicMute(s.mute());
            engine::Audio::SetMusicVolume(s.volume());
        } else {
            engine::Audio::SetSoundMute(s.mute());
            engine::Audio::SetSoundVolume(s.volume());
        }
    }
    void Released(VektaFramework::AudioSource& s) override {
        if (&s == music_) {
            engine::Audio::StopMusic();
            // Left set, the pointer would outlive the source, and a new source at the same address
            // could pass for the music.
            music_ = nullptr;
        }
    }

private:
    VektaFramework::AudioSource* music_ = nullptr;
};

}  // namespace

void InstallAudioBridge() {
    // Static, because SetCurrent is handed its address and the object must outlive this call.
    static MixerOutput out;
    VektaFramework::AudioOutput::SetCurrent(&out);
}

void RemoveAudioBridge() { VektaFramework::AudioOutput::SetCurrent(nullptr); }

}  // namespace app
