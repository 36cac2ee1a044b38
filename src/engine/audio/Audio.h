#pragma once
// Sound output: one looping music track and any number of overlapping one-shot effects.
//
// Two layers:
//  - engine::Audio, a small static facade over the mixer (SDL_mixer when a device opens, else a
//    silent null mixer). Clips are named by key and read from <assets>/sound/<key>.wav; a missing
//    file is logged once and plays as silence.
//      engine::Audio::PlayMusic("bgm", true, 0.8f);
//      engine::Audio::PlayOneShot("catch_block", 1.0f);
//      engine::Audio::SetMusicVolume(0.5f); engine::Audio::SetMute(true);
//  - engine::AudioClip and engine::AudioSource, the component form (a source with a clip, loop,
//    mute and volume) that the framework's audio manager keeps on its object.
//
// When recording is on (the test driver turns it on), every request is also written to a play
// history that tests read (it records what would be heard, even with the null mixer); only the
// most recent kMaxAudioHistory requests are kept, so a long run does not grow it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

inline constexpr size_t kMaxAudioHistory = 1024;

class AudioClip : public Object {
public:
    // The clip of `key` (<assets>/sound/<key>.wav); the same object for the same key. A clip
    // exists even when its file is missing (it then plays as silence).
    static std::shared_ptr<AudioClip> Load(const std::string& key);
    const std::string& key() const { return key_; }
    // Seconds; 0 when the file is missing or the mixer is silent.
    float length() const { return length_; }
    bool hasData() const { return hasData_; }

    // Engine use.
    std::string key_;
    std::string path_;
    float length_ = 0;
    bool hasData_ = false;
};

struct AudioEvent {
    enum class Kind { Music, StopMusic, OneShot };
    Kind kind;
    std::string key;
    float volume;  // effective volume (0 when muted)
    bool muted;
    bool loop;
    long long frame;  // engine frame count when it started
};

class Audio {
public:
    // Opens the mixer. `silent` (headless runs) or a failing device gives the null mixer.
    // Safe to call more than once; Shutdown closes it.
    static bool Init(bool silent);
    static void Shutdown();
    static bool deviceOpen();  // true when SDL_mixer plays to a real (or dummy/disk) device
    // Bytes of the decoded effects the mixer holds (each effect is decoded once, when first
    // played, in the device's format).
    static std::size_t decodedEffectBytes();
    // The device buffer's frames for `frames` mixed at `mixRate` when the device runs at
    // `deviceRate`: as long in time (to a power of two), never shorter than asked.
    static int BufferFrames(int frames, int mixRate, int deviceRate);

    // Music: one track at a time. Playing the key already playing only updates loop/volume.
    static void PlayMusic(const std::string& key, bool loop = true, float volume = 1.0f);
    static void StopMusic();
    static const std::string& currentMusic();
    // Whether the mixer is playing music now (from its music reader or from memory).
    static bool musicPlaying();
    static void SetMusicVolume(float volume);
    static float musicVolume();
    static void SetMusicMute(bool mute);

    // Effects: overlapping one-shots.
    static void PlayOneShot(const std::string& key, float volume = 1.0f);
    static void SetSoundVolume(float volume);
    static float soundVolume();
    static void SetSoundMute(bool mute);

    // Mutes (or unmutes) both music and effects.
    static void SetMute(bool mute);

    // What was started, in order, while recording (tests): at most the last kMaxAudioHistory
    // requests. Cleared by World::Reset.
    static const std::vector<AudioEvent>& history();
    static void ClearHistory();
    static void SetRecording(bool on);
    static bool recording();
};

// A player on a scene object: a current clip that it plays (looping or not) and one-shots that
// overlap it. Mute and volume apply to everything it plays.
class AudioSource : public Component {
public:
    Ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    // Music sources drive the mixer's single music track; other sources play effects.
    bool isMusic = false;

    bool mute() const { return mute_; }
    void SetMute(bool m);
    float volume() const { return volume_; }
    void SetVolume(float v);

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);

    void Awake() override;
    void OnDisable() override;

private:
    bool mute_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
};

}  // namespace engine
