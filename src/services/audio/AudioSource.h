#pragma once
// Sound on the manager's object: a clip asset, and a player component (looping music or
// overlapping one-shot effects) with volume and mute.
//
// The player keeps its own state (clip, playing, loop, mute, volume, the one-shots started) and
// hands every change to the current AudioOutput: the engine's mixer (engine::Audio, silent when
// no device is open) unless a test installs its own.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace VektaFramework {

// A sound asset: `file` is relative to the asset folder.
class AudioClip : public engine::Object {
public:
    std::string file;
    static std::shared_ptr<AudioClip> Make(std::string name, std::string file);
};

class AudioSource;

// Where sound goes. The engine's audio backend implements it; tests may record the calls.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(AudioSource& source) = 0;  // the current clip from its start
    virtual void Stop(AudioSource& source) = 0;
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip) = 0;  // overlapping
    virtual void Changed(AudioSource& source) = 0;                             // volume or mute changed
    virtual void Released(AudioSource& source) = 0;                            // the player is gone

    // The output every player uses: the one set, else the engine's mixer.
    static AudioOutput* Current();
    // Installs an output (none: back to the engine's mixer).
    static void SetCurrent(AudioOutput* output);
};

class AudioSource : public engine::Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
    bool loop = false;
    // The music player drives the mixer's single music track; others play effects.
    bool isMusic = false;
    bool mute() const { return mute_; }
    void SetMute(bool m);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    bool isPlaying() const { return playing_; }

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c);

    // Times Play() started the current clip, and the one-shots started, the most recent
    // kMaxRecentOneShots of them (for checks; a long run keeps no more).
    static constexpr size_t kMaxRecentOneShots = 64;
    int playCount() const { return playCount_; }
    const std::vector<std::shared_ptr<AudioClip>>& oneShots() const { return oneShots_; }

    void OnDestroy() override;

private:
    std::shared_ptr<AudioClip> clip_;
    bool mute_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
    int playCount_ = 0;
    std::vector<std::shared_ptr<AudioClip>> oneShots_;
};

}  // namespace VektaFramework
