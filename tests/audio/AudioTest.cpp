/*
 * Runs the audio manager, its music and sound sources and the engine's mixer through whole frames
 * and checks what starts, what is muted, what is saved and what is remembered. The tests of the
 * manager build a Driver, fetch the manager and step one frame before asking for anything. Music
 * then starts within the call, while an effect is only requested and starts in the next frame.
 * Results are read from the sources themselves, from an AudioOutput that writes down its calls,
 * and from the engine's static history of started sounds.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Storage.h"
#include "services/audio/AudioClipSetting.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioPlayer.h"
#include "support/TempFolder.h"

using namespace VektaFramework;
namespace fs = std::filesystem;

namespace {

// Clips are held by shared pointer, so comparing them directly would compare identity. The names,
// kept in order, also check the order of starting.
std::vector<std::string> Names(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    std::vector<std::string> out;
    for (auto& c : clips) out.push_back(c->name());
    return out;
}

TEST(AudioTest, EverySoundKeyOfTheGameHasAClipFile) {
    engine::Driver d;
    std::vector<std::string> keys = {"catch_block", "putdown_block", "crush_colour",    "time_down",
                                     "revive",      "prop_refresh",  "prop_colour_use", "prop_colour_full",
                                     "num_appear",  "num_add_long",  "new_record",      "music_main"};
    // The loops add crush01 to crush06, grade_0 to grade_4 and four encourage_ keys to the twelve
    // above, 27 keys in all.
    for (int i = 1; i <= 6; ++i) keys.push_back("crush0" + std::to_string(i));
    for (int i = 0; i <= 4; ++i) keys.push_back("grade_" + std::to_string(i));
    for (const char* g : {"good", "great", "perfect", "amazing"}) keys.push_back(std::string("encourage_") + g);
    const auto& table = AudioClipSetting::Instance()->audioClips;
    for (const auto& k : keys) {
        auto clip = table.Find(k);
        // Has to be an ASSERT, because the next line reads the clip's file through this pointer.
        ASSERT_NE(clip, nullptr) << k;
        EXPECT_TRUE(fs::is_regular_file(fs::path(engine::Application::assetPath()) / clip->file)) << k;
    }
    EXPECT_EQ(table.Find("Catch_block"), nullptr);  // exact keys only
}

TEST(AudioTest, SwitchesStartOnAndMusicOffMutesAtOnceAndSurvivesAKill) {
    const TempFolder dataDir("ts-audio");
    engine::DriverOptions o;
    // Both drivers below get the same options and so the same folder. What the second one knows of
    // the first can only come from the files left there.
    o.dataDir = dataDir.str();
    {
        engine::Driver d(o);
        auto* a = AudioManager::Instance();
        d.Frame();
        EXPECT_TRUE(a->IsMusicOn());
        EXPECT_TRUE(a->IsSoundOn());
        EXPECT_EQ(a->MusicVolume(), 1.0f);
        EXPECT_EQ(a->SoundVolume(), 1.0f);
        ASSERT_NE(a->musicSource(), nullptr);
        EXPECT_TRUE(a->musicSource()->loop);
        EXPECT_FALSE(a->soundSource()->loop);
        // Mute is checked before and after the switch, and on both sources, so that a music switch
        // that also silenced the effects would be noticed.
        EXPECT_FALSE(a->musicSource()->mute());
        a->SetIsMusicOn(false);
        EXPECT_TRUE(a->musicSource()->mute());
        EXPECT_FALSE(a->soundSource()->mute());
        a->SetSoundVolume(0.25f);
        EXPECT_EQ(a->soundSource()->volume(), 0.25f);
        EXPECT_FALSE(engine::Storage::Exists("AudioDB"));  // setters do not save...
        d.Frame();
        EXPECT_TRUE(engine::Storage::Exists("AudioDB"));  // ...the frame they change in does
        // A slider dragged over a few frames: its last value is written too.
        a->SetSoundVolume(0.4f);
        d.Frame();
        a->SetSoundVolume(0.5f);
        // The driver ends right after this without any notification, so the last value has to
        // reach the disk during these frames.
        d.Seconds(1.0f);
        // Killed: no pause or quit notification.
    }
    {
        engine::Driver d(o);
        auto* a = AudioManager::Instance();
        d.Frame();
        EXPECT_FALSE(a->IsMusicOn());
        EXPECT_TRUE(a->musicSource()->mute());
        // The volume went through 0.25, 0.4 and 0.5. A file still holding one of the earlier saves
        // would fail here.
        EXPECT_EQ(a->soundSource()->volume(), 0.5f);
    }
}

TEST(AudioTest, TheCurrentTrackIsNotRestartedAndAnotherTrackStartsFromItsBeginning) {
    engine::Driver d;
    auto& table = AudioClipSetting::Instance()->audioClips;
    // The second track is the same sound file under another name, which shows that tracks are told
    // apart by key and not by file.
    table.dic.push_back({"calm", AudioClip::Make("calm", "sound/music_main.wav")});
    auto* a = AudioManager::Instance();
    d.Frame();
    a->PlayMusic("music_main");
    auto* music = a->musicSource();
    EXPECT_EQ(music->clip()->name(), "music_main");
    // The count rises once for each real start: 1 after the first request, still 1 when the same
    // track is asked for again, 2 once "calm" takes over.
    EXPECT_EQ(music->playCount(), 1);
    a->PlayMusic("music_main");
    EXPECT_EQ(music->playCount(), 1);
    a->PlayMusic("calm");
    EXPECT_EQ(music->clip()->name(), "calm");
    EXPECT_EQ(music->playCount(), 2);
    a->PlayMusic("no such track");  // the current track continues
    EXPECT_EQ(music->clip()->name(), "calm");
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioTest, SoundsStartOneFrameLaterOverlappedEvenWhenMuted) {
    engine::Driver d;
    auto* a = AudioManager::Instance();
    d.Frame();
    a->PlaySound("catch_block");
    a->PlaySound("putdown_block");
    a->PlaySound("not a sound");
    // Requests only wait at this point. The next frame starts both in the order they were made and
    // drops the unknown key without leaving an entry.
    EXPECT_TRUE(a->soundSource()->oneShots().empty());
    d.Frame();
    EXPECT_EQ(Names(a->soundSource()->oneShots()), (std::vector<std::string>{"catch_block", "putdown_block"}));
    // Further frames neither start the two effects again nor remove them from the list, so the
    // size stays 2.
    d.Frames(3);
    EXPECT_EQ(a->soundSource()->oneShots().size(), 2u);

    a->SetIsSoundOn(false);
    a->PlaySound("revive");
    d.Frame();
    EXPECT_EQ(a->soundSource()->oneShots().size(), 3u);  // started, but silent
    EXPECT_TRUE(a->soundSource()->mute());
    EXPECT_FALSE(a->IsSoundOn());
}

TEST(AudioTest, ADelayedPlayerPlaysAfterItsDelayEachTimeItIsShown) {
    engine::Driver d;
    auto* a = AudioManager::Instance();
    d.Frame();
    auto* go = engine::GameObject::Create("jingle");
    // The object is off while the player is added and filled in. Switching it on afterwards is
    // what starts the player, with its fields already set.
    go->SetActive(false);
    auto* p = go->AddComponent<AudioPlayer>();
    p->playOnAwake = true;
    p->delay = true;
    p->delayTime = 0.5f;
    p->audioName = "new_record";
    go->SetActive(true);
    // 0.4 s is short of the 0.5 s delay. The 0.2 s that follow bring the total to 0.6 s, past it.
    d.Seconds(0.4f);
    EXPECT_TRUE(a->soundSource()->oneShots().empty());
    d.Seconds(0.2f);
    EXPECT_EQ(a->soundSource()->oneShots().size(), 1u);

    // Showing the object again begins a new delay. It is hidden after 0.3 s of 0.5 s, and the full
    // second after that would reveal a timer that was left running.
    go->SetActive(false);
    go->SetActive(true);
    d.Seconds(0.3f);
    go->SetActive(false);  // hidden before the delay is over: nothing plays
    d.Seconds(1.0f);
    EXPECT_EQ(a->soundSource()->oneShots().size(), 1u);

    auto* musicGo = engine::GameObject::Create("music");
    musicGo->SetActive(false);
    auto* m = musicGo->AddComponent<AudioPlayer>();
    m->type = AudioType::Music;
    m->audioName = "music_main";
    m->delay = true;  // ignored for music
    m->delayTime = 5.0f;
    m->playOnAwake = true;
    musicGo->SetActive(true);
    // No frame runs between showing the object and this check, so the track can only be there if
    // the 5 s delay was not applied.
    EXPECT_EQ(a->musicSource()->clip()->name(), "music_main");
}

// Turns each callback into a short text so that a whole run can be compared as one list. A change
// is written as "muted" or "changed" by the state of the source at that moment.
struct RecordingOutput : AudioOutput {
    std::vector<std::string> calls;
    void Play(AudioSource& s) override { calls.push_back("play " + s.clip()->name()); }
    void Stop(AudioSource&) override { calls.push_back("stop"); }
    void PlayOneShot(AudioSource&, const AudioClip& c) override { calls.push_back("shot " + c.name()); }
    void Changed(AudioSource& s) override { calls.push_back(s.mute() ? "muted" : "changed"); }
    void Released(AudioSource&) override { calls.push_back("released"); }
};

TEST(AudioTest, TheOutputHearsEveryChange) {
    RecordingOutput out;
    // Set before the driver exists and taken back after it is gone, so the output also hears the
    // sources being released. The recorder is declared first and therefore outlives the driver.
    AudioOutput::SetCurrent(&out);
    {
        engine::Driver d;
        auto* a = AudioManager::Instance();
        d.Frame();
        a->PlayMusic("music_main");
        a->SetIsMusicOn(false);
        a->PlaySound("revive");
        d.Frame();
    }
    AudioOutput::SetCurrent(nullptr);
    // The music starts and is muted within the calls, and the effect follows in the frame after
    // them. An unmuted "changed" anywhere in the run would break the comparison.
    std::vector<std::string> expected = {"play music_main", "muted", "shot revive"};
    std::vector<std::string> got;
    for (auto& c : out.calls)
        if (c != "released") got.push_back(c);
    EXPECT_EQ(got, expected);
    // One release for each of the manager's two sources, music and sound. They are counted apart
    // from the list above, which leaves them out.
    EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), "released"), 2);
}

}  // namespace

#include "engine/Time.h"
#include "engine/audio/Audio.h"

namespace {

TEST(AudioTest, TheEnginesMixerHearsTheTrackTheEffectsAndTheSwitches) {
    engine::Driver d;
    // The history is static and not part of the driver, so it is emptied to make entry 0 the first
    // sound of this test.
    engine::Audio::ClearHistory();
    auto* a = AudioManager::Instance();
    d.Frame();
    // Music is switched off before the track is asked for. The track starts all the same and is
    // recorded as muted.
    a->SetIsMusicOn(false);
    a->PlayMusic("music_main");
    a->PlayMusic("music_main");  // the same track: not started again
    a->SetSoundVolume(0.5f);
    a->PlaySound("catch_block");
    a->PlaySound("putdown_block");
    const long long before = engine::Time::frameCount();
    d.Frame();
    a->SetIsSoundOn(false);
    a->PlaySound("revive");
    d.Frame();
    const auto& h = engine::Audio::history();
    // One music start, since the repeated request adds nothing, then two effects and the muted
    // one. The checks below index up to 3, hence the ASSERT.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].kind, engine::AudioEvent::Kind::Music);
    EXPECT_EQ(h[0].key, "music_main");
    EXPECT_TRUE(h[0].muted);
    EXPECT_TRUE(h[0].loop);
    EXPECT_EQ(h[1].key, "catch_block");
    EXPECT_EQ(h[2].key, "putdown_block");
    EXPECT_EQ(h[1].frame, h[2].frame);  // overlapped, in the same frame
    EXPECT_GT(h[1].frame, before);      // one frame later
    EXPECT_FLOAT_EQ(h[1].volume, 0.5f);
    // Sound is off by the time this is read, yet the entry says unmuted: an entry keeps the state
    // at the moment its sound started.
    EXPECT_FALSE(h[1].muted);
    EXPECT_EQ(h[3].key, "revive");
    EXPECT_TRUE(h[3].muted);  // started, but silent
}

}  // namespace

namespace {

TEST(AudioTest, ALongRunKeepsOnlyTheRecentSoundsAndNoneWhenNotRecording) {
    engine::Driver d;
    auto* a = AudioManager::Instance();
    d.Frame();
    // Many games' worth of effects, the last one different.
    const size_t plays = 3 * engine::kMaxAudioHistory;
    for (size_t i = 0; i < plays; ++i) {
        // Only the last play is "revive". Finding it at the back of a full list shows that the
        // oldest entries are dropped and not the newest.
        a->PlaySound(i + 1 == plays ? "revive" : "catch_block");
        d.Frame();
    }
    const auto& shots = a->soundSource()->oneShots();
    EXPECT_EQ(shots.size(), AudioSource::kMaxRecentOneShots);
    EXPECT_EQ(shots.back()->name(), "revive");
    const auto& h = engine::Audio::history();
    EXPECT_EQ(h.size(), engine::kMaxAudioHistory);
    EXPECT_EQ(h.back().key, "revive");

    // The game itself does not record at all.
    engine::Audio::SetRecording(false);
    a->PlaySound("catch_block");
    d.Frame();
    // Empty although it was full a moment ago, so switching recording off also discards what was
    // recorded. The source's own short list goes on as before.
    EXPECT_TRUE(engine::Audio::history().empty());
    EXPECT_EQ(a->soundSource()->oneShots().back()->name(), "catch_block");
}

}  // namespace

namespace {

// An effect is held in the device's format at its own length, not in the larger buffer its
// conversion needed (that buffer was several times the sound: 11 MB for the game's effects).
TEST(AudioTest, AnEffectIsHeldAtItsConvertedSizeOnly) {
    engine::Driver d;
    if (!engine::Audio::Init(false)) GTEST_SKIP() << "no audio device (the dummy driver is off)";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when the mixer is not open, and the three values would then mean
    // nothing.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // The game's sounds are 22050 Hz mono and the mixer runs at that format where the device
    // takes it (the dummy one does; a real one may choose its own): an effect then takes no more
    // than its file's samples.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string(driver) == "dummy") {
        EXPECT_EQ(rate, 22050);
        EXPECT_EQ(channels, 1);
    }
    // Bytes for one sample on every channel: 16 bits and one channel give 16 / 8 * 1 = 2.
    const double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
    double expected = 0;
    for (const char* key : {"catch_block", "revive", "new_line"}) {
        // Playing an effect is what gets it decoded, so after the loop the held bytes are the sum
        // over the three clips. Each should take its length in seconds * rate * bytes per frame.
        engine::Audio::PlayOneShot(key);
        expected += engine::AudioClip::Load(key)->length() * rate * frameBytes;
    }
    const double held = static_cast<double>(engine::Audio::decodedEffectBytes());
    // Two percent either way leaves room for rounding the lengths, while a buffer several times
    // the size of the sound would be far outside.
    EXPECT_GT(held, expected * 0.98);
    EXPECT_LT(held, expected * 1.02);
    engine::Audio::PlayOneShot("catch_block");  // decoded once
    EXPECT_EQ(static_cast<double>(engine::Audio::decodedEffectBytes()), held);
    engine::Audio::Shutdown();
    EXPECT_EQ(engine::Audio::decodedEffectBytes(), 0u);
}

}  // namespace

namespace {

// A device at its own rate (a web page's audio context) gets a buffer as long in time as the
// 512 frames at 22050 Hz: half of it would run dry whenever a frame of the game is slow.
TEST(AudioTest, ADeviceAtAnotherRateGetsABufferAsLongInTime) {
    struct Case {
        int deviceRate, frames;
    };
    // The expected count is 512 scaled by the rates, taken down to a power of two and not below
    // 512. At 48000 Hz, 512 * 48000 / 22050 is about 1114 and becomes 1024; at 11025 Hz it would
    // be 256 and stays 512.
    for (const Case& c :
         {Case{22050, 512}, Case{11025, 512}, Case{32000, 512}, Case{44100, 1024}, Case{48000, 1024}, Case{96000, 2048}})
        EXPECT_EQ(engine::Audio::BufferFrames(512, 22050, c.deviceRate), c.frames) << c.deviceRate << " Hz";
    // Zero frames stay zero, and an unknown source rate of 0 gives the asked count back instead of
    // dividing by it.
    EXPECT_EQ(engine::Audio::BufferFrames(0, 22050, 44100), 0);
    EXPECT_EQ(engine::Audio::BufferFrames(512, 0, 44100), 512);
}

}  // namespace
