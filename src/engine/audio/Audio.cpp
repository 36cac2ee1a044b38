#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

struct MixerState {
    bool initDone = false;
    bool open = false;           // SDL_mixer device open
    bool weInitedAudio = false;  // we started SDL's audio subsystem
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> warned;
    Mix_Music* music = nullptr;
    // Music the mixer's music reader cannot read (the page's IMA ADPCM files; SDL's WAV reader
    // can) plays from memory on a channel kept for it, looped the same way.
    Mix_Chunk* musicChunk = nullptr;
    std::string musicKey;
    bool musicLoop = true;
    float musicTrackVolume = 1, musicVolume = 1, soundVolume = 1;
    bool musicMute = false, soundMute = false;
    std::vector<AudioEvent> history;
    bool recording = false;
    bool resetHooked = false;
};

MixerState& M() {
    static MixerState m;
    return m;
}

void DropMusicChunk();

// Appends to the history while recording, dropping the oldest requests past the bound.
void Record(AudioEvent e) {
    auto& h = M().history;
    if (!M().recording) return;
    if (h.size() >= kMaxAudioHistory)
        h.erase(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(h.size() - kMaxAudioHistory + 1));
    h.push_back(std::move(e));
}

void HookReset() {
    if (M().resetHooked) return;
    M().resetHooked = true;
    World::OnReset([] {
        M().history.clear();
        M().musicKey.clear();
        M().musicMute = M().soundMute = false;
        M().musicVolume = M().soundVolume = M().musicTrackVolume = 1;
        if (M().open) {
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
            DropMusicChunk();
        }
    });
}

int ToMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

constexpr int kMusicChannel = 0;  // reserved while music plays from memory

void ApplyMusicVolume() {
    if (!M().open) return;
    const int v = M().musicMute ? 0 : ToMix(M().musicVolume * M().musicTrackVolume);
    Mix_VolumeMusic(v);
    if (M().musicChunk) Mix_Volume(kMusicChannel, v);
}

// Stops the music that plays from memory and lets its channel go.
void DropMusicChunk() {
    auto& m = M();
    if (!m.musicChunk) return;
    Mix_HaltChannel(kMusicChannel);
    Mix_FreeChunk(m.musicChunk);
    m.musicChunk = nullptr;
    Mix_ReserveChannels(0);
}

// The sound at `path` in the mixer's format, in a buffer of exactly its size. (Mix_LoadWAV keeps
// the whole conversion buffer, several times the converted sound: about 11 MB for the game's
// effects instead of 4.)
Mix_Chunk* DecodeForMixer(const std::string& path) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
    SDL_AudioSpec wav;
    Uint8* pcm = nullptr;
    Uint32 len = 0;
    SDL_RWops* file = Assets::Open(path);
    if (!file || !SDL_LoadWAV_RW(file, 1, &wav, &pcm, &len)) return nullptr;
    // The same conversion as Mix_LoadWAV's, then the buffer cut to what it holds.
    SDL_AudioCVT cvt;
    Uint8* out = nullptr;
    int outLen = 0;
    const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, format, static_cast<Uint8>(channels), rate);
    if (built >= 0 && len > 0) {
        cvt.len = static_cast<int>(len);
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(1, cvt.len_mult))));
        if (cvt.buf) {
            SDL_memcpy(cvt.buf, pcm, len);
            if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
                outLen = built == 0 ? cvt.len : cvt.len_cvt;
                out = outLen > 0 ? static_cast<Uint8*>(SDL_realloc(cvt.buf, static_cast<size_t>(outLen))) : nullptr;
            }
            if (!out) SDL_free(cvt.buf);
        }
    }
    SDL_FreeWAV(pcm);
    if (!out) return nullptr;
    Mix_Chunk* c = Mix_QuickLoad_RAW(out, static_cast<Uint32>(outLen));
    if (!c) {
        SDL_free(out);
        return nullptr;
    }
    // Mix_FreeChunk frees the samples too: the chunk owns `out` from here on.
    c->allocated = 1;  // NOLINT(clang-analyzer-unix.Malloc)
    return c;
}

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    if (!M().open || !clip.hasData()) return nullptr;
    auto it = M().chunks.find(clip.key());
    if (it != M().chunks.end()) return it->second;
    Mix_Chunk* c = DecodeForMixer(clip.path_);
    if (!c) Log::Warning("audio: cannot decode " + Assets::Describe(clip.path_) + ": " + SDL_GetError());
    M().chunks[clip.key()] = c;
    return c;
}

void PlayEffect(const std::string& key, float volume, bool sourceMute) {
    HookReset();
    auto clip = AudioClip::Load(key);
    const bool muted = sourceMute || M().soundMute;
    const float eff = muted ? 0.0f : std::clamp(volume * M().soundVolume, 0.0f, 1.0f);
    Record({AudioEvent::Kind::OneShot, key, eff, muted, false, Time::frameCount()});
    if (Mix_Chunk* c = ChunkOf(*clip)) {
        int ch = Mix_PlayChannel(-1, c, 0);
        if (ch < 0) {
            // Every channel busy: add a few more rather than drop the effect.
            const int n = Mix_AllocateChannels(-1);
            Mix_AllocateChannels(n + 8);
            ch = Mix_PlayChannel(-1, c, 0);
        }
        if (ch >= 0) Mix_Volume(ch, ToMix(eff));
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& key) {
    HookReset();
    auto it = M().clips.find(key);
    if (it != M().clips.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(key);
    clip->key_ = key;
    // A key is a plain name (<assets>/sound/<key>.wav) or a file of the asset folder ending in
    // ".wav" ("sound/revive.wav"); anything that could leave the asset folder is refused.
    const bool isFile = key.size() > 4 && key.compare(key.size() - 4, 4, ".wav") == 0;
    const bool safe = !key.empty() && key.find("..") == std::string::npos && key.find('\\') == std::string::npos &&
                      key.front() != '/' && (isFile || key.find('/') == std::string::npos);
    if (safe) {
        clip->path_ = isFile ? key : "sound/" + key + ".wav";
        clip->hasData_ = Assets::Exists(clip->path_);
    }
    if (!clip->hasData_) {
        if (M().warned.insert(key).second)
            Log::Warning("audio: no sound file for \"" + key + "\" (" + (safe ? Assets::Describe(clip->path_) : "bad name") +
                         "); it plays as silence");
    }
    if (clip->hasData_) {
        SDL_AudioSpec wav;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        SDL_RWops* file = Assets::Open(clip->path_);
        if (file && SDL_LoadWAV_RW(file, 1, &wav, &buf, &len)) {
            const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
            if (frameBytes > 0 && wav.freq > 0)
                clip->length_ = static_cast<float>(len) / static_cast<float>(frameBytes) / static_cast<float>(wav.freq);
            SDL_FreeWAV(buf);
        } else {
            Log::Warning("audio: unreadable sound file " + Assets::Describe(clip->path_) + ": " + SDL_GetError());
            clip->hasData_ = false;
        }
    }
    M().clips[key] = clip;
    return clip;
}

bool Audio::Init(bool silent) {
    HookReset();
    auto& m = M();
    if (m.initDone) return m.open;
    m.initDone = true;
    if (silent) {
        Log::Info("audio: silent (headless)");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "); carrying on silently");
            return false;
        }
        m.weInitedAudio = true;
    }
    // Every sound of the game is 22050 Hz mono: mixed at that rate and channel count, each effect
    // is held at its own size (a quarter of what 44.1 kHz stereo takes) and the device's side
    // converts the mix. 512 frames keep the latency of 1024 at 44.1 kHz. A device that cannot
    // take this format makes the mixer use the device's own, as before.
    constexpr int kRate = 22050, kFrames = 512;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, kFrames) != 0) {
        Log::Warning(std::string("audio: mixer did not open (") + Mix_GetError() + "); carrying on silently");
        if (m.weInitedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m.weInitedAudio = false;
        return false;
    }
    // A device that keeps its own rate (a web page's audio runs at its context's 44.1 or 48 kHz)
    // plays the 512 frames in half the time or less: a buffer that short runs dry whenever one
    // frame of the game takes longer, and the sound crackles. There the mixer opens again with
    // the frames that last as long.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && rate > 0) {
        if (const int frames = Audio::BufferFrames(kFrames, kRate, rate); frames != kFrames) {
            Mix_CloseAudio();
            if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, frames) != 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, kFrames) != 0) {
                Log::Warning(std::string("audio: mixer did not open again (") + Mix_GetError() + "); carrying on silently");
                if (m.weInitedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
                m.weInitedAudio = false;
                return false;
            }
        }
    }
    Mix_AllocateChannels(24);
    m.open = true;
    ApplyMusicVolume();
    return true;
}

int Audio::BufferFrames(int frames, int mixRate, int deviceRate) {
    if (frames <= 0 || mixRate <= 0 || deviceRate <= mixRate) return frames;
    // The power of two nearest to the same time at the device's rate (the browser's audio takes
    // powers of two only); never fewer frames than asked.
    const double want = static_cast<double>(frames) * deviceRate / mixRate;
    int out = frames;
    while (out < (1 << 15) && std::abs(out * 2 - want) <= std::abs(out - want)) out *= 2;
    return out;
}

void Audio::Shutdown() {
    auto& m = M();
    if (m.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (m.music) Mix_FreeMusic(m.music);
        DropMusicChunk();
        for (auto& [k, c] : m.chunks)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    m.music = nullptr;
    m.chunks.clear();
    m.open = false;
    if (m.weInitedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.weInitedAudio = false;
    m.initDone = false;
}

bool Audio::deviceOpen() { return M().open; }

std::size_t Audio::decodedEffectBytes() {
    std::size_t n = 0;
    for (const auto& [k, c] : M().chunks) {
        if (!c) continue;
#if defined(__GLIBC__)
        n += malloc_usable_size(c->abuf);  // what the samples' buffer really takes
#else
        n += c->alen;
#endif
    }
    return n;
}

void Audio::PlayMusic(const std::string& key, bool loop, float volume) {
    HookReset();
    auto& m = M();
    m.musicTrackVolume = std::clamp(volume, 0.0f, 1.0f);
    if (key == m.musicKey && loop == m.musicLoop) {
        ApplyMusicVolume();
        return;
    }
    auto clip = AudioClip::Load(key);
    m.musicKey = key;
    m.musicLoop = loop;
    Record({AudioEvent::Kind::Music, key, m.musicMute ? 0.0f : m.musicVolume * m.musicTrackVolume, m.musicMute, loop,
            Time::frameCount()});
    if (!m.open) return;
    Mix_HaltMusic();
    if (m.music) Mix_FreeMusic(m.music);
    m.music = nullptr;
    DropMusicChunk();
    if (!clip->hasData()) return;
    // The stream owns the music's bytes and streams from them while it plays.
    SDL_RWops* file = Assets::Open(clip->path_);
    m.music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (!m.music) {
        const std::string why = Mix_GetError();
        m.musicChunk = DecodeForMixer(clip->path_);
        if (!m.musicChunk) {
            Log::Warning("audio: cannot decode music " + Assets::Describe(clip->path_) + ": " + why);
            return;
        }
        Mix_ReserveChannels(1);
        ApplyMusicVolume();
        Mix_PlayChannel(kMusicChannel, m.musicChunk, loop ? -1 : 0);
        return;
    }
    ApplyMusicVolume();
    Mix_PlayMusic(m.music, loop ? -1 : 1);
}

void Audio::StopMusic() {
    HookReset();
    auto& m = M();
    if (m.musicKey.empty()) return;
    Record({AudioEvent::Kind::StopMusic, m.musicKey, 0, m.musicMute, false, Time::frameCount()});
    m.musicKey.clear();
    if (m.open) {
        Mix_HaltMusic();
        DropMusicChunk();
    }
}

const std::string& Audio::currentMusic() { return M().musicKey; }
bool Audio::musicPlaying() {
    if (!M().open) return false;
    return Mix_PlayingMusic() != 0 || (M().musicChunk && Mix_Playing(kMusicChannel) != 0);
}

void Audio::SetMusicVolume(float v) {
    HookReset();
    M().musicVolume = std::clamp(v, 0.0f, 1.0f);
    ApplyMusicVolume();
}
float Audio::musicVolume() { return M().musicVolume; }
void Audio::SetMusicMute(bool mute) {
    HookReset();
    M().musicMute = mute;
    ApplyMusicVolume();
}

void Audio::PlayOneShot(const std::string& key, float volume) { PlayEffect(key, volume, false); }

void Audio::SetSoundVolume(float v) {
    HookReset();
    M().soundVolume = std::clamp(v, 0.0f, 1.0f);
}
float Audio::soundVolume() { return M().soundVolume; }
void Audio::SetSoundMute(bool mute) {
    HookReset();
    M().soundMute = mute;
    // Effects already sounding fall silent with the switch (the music keeps its own volume).
    if (mute && M().open) {
        Mix_Volume(-1, 0);
        ApplyMusicVolume();
    }
}

void Audio::SetMute(bool mute) {
    SetMusicMute(mute);
    SetSoundMute(mute);
}

const std::vector<AudioEvent>& Audio::history() { return M().history; }
void Audio::ClearHistory() { M().history.clear(); }
void Audio::SetRecording(bool on) {
    M().recording = on;
    if (!on) M().history.clear();
}
bool Audio::recording() { return M().recording; }

// ---- AudioSource ----

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (isMusic && playing_) Stop();
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (isMusic)
        Audio::SetMusicMute(m);
    else
        Audio::SetSoundMute(m);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (isMusic)
        Audio::SetMusicVolume(volume_);
    else
        Audio::SetSoundVolume(volume_);
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    if (isMusic) {
        Audio::SetMusicMute(mute_);
        Audio::SetMusicVolume(volume_);
        // Restart from the beginning even when the same track is current.
        if (Audio::currentMusic() == clip->key()) Audio::StopMusic();
        Audio::PlayMusic(clip->key(), loop, 1.0f);
    } else {
        PlayEffect(clip->key(), 1.0f, mute_);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    if (isMusic) Audio::StopMusic();
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    PlayEffect(c->key(), volumeScale, mute_);
}

}  // namespace engine
