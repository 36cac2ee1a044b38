// Audio backend, localization, the skeleton stand-in and particles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"

using namespace engine;

namespace {

// Audio::history() is the evidence throughout: each start adds one entry, so its size and order
// tell what was played. The counts rely on the history being empty when the test begins.
TEST(AudioTest, MusicIsNotRestartedAndMutedEffectsAreSilent) {
    Driver d;
    Audio::Init(true);
    Audio::PlayMusic("music_main", true, 1);
    Audio::PlayMusic("music_main", true, 0.5f);  // the same track: only the volume changes
    ASSERT_EQ(Audio::history().size(), 1u);
    EXPECT_EQ(Audio::currentMusic(), "music_main");
    Audio::PlayMusic("revive", true, 1);
    EXPECT_EQ(Audio::history().size(), 2u);

    // The two music tracks hold entries 0 and 1, so the four effects below land at 2 to 5 in call
    // order.
    Audio::PlayOneShot("catch_block", 1);
    Audio::PlayOneShot("putdown_block", 1);
    Audio::SetSoundMute(true);
    // A muted effect is still recorded, flagged and at volume 0, rather than dropped. That is why
    // crush02 ends up at index 5.
    Audio::PlayOneShot("crush01", 1);
    Audio::SetSoundMute(false);
    Audio::SetSoundVolume(0.5f);
    Audio::PlayOneShot("crush02", 0.5f);
    const auto& h = Audio::history();
    // Fatal on a wrong size, because the checks below index up to h[5].
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[2].key, "catch_block");
    EXPECT_EQ(h[3].key, "putdown_block");  // both overlap
    EXPECT_TRUE(h[4].muted);
    EXPECT_EQ(h[4].volume, 0);
    // The call's volume is multiplied by the global one: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(h[5].volume, 0.25f);
}

TEST(AudioTest, ClipsComeFromTheSoundFolderAndOddNamesAreRefused) {
    Driver d;
    auto clip = AudioClip::Load("catch_block");
    EXPECT_TRUE(clip->hasData()) << "assets/sound/catch_block.wav";
    EXPECT_GT(clip->length(), 0.01f);
    // A repeated load must give the clip already held, not a second copy.
    EXPECT_EQ(AudioClip::Load("catch_block"), clip);
    // A name may also spell out the folder and the extension.
    EXPECT_TRUE(AudioClip::Load("sound/revive.wav")->hasData());
    // A refused or unknown name still yields a clip object that can be dereferenced; only
    // hasData() tells that nothing was loaded.
    for (const char* bad : {"../../etc/passwd", "/etc/hostname.wav", "sound/../../x.wav", "no_such_sound"})
        EXPECT_FALSE(AudioClip::Load(bad)->hasData()) << bad;
}

TEST(LocalizationTest, BothTablesHoldEveryTermOfTheOther) {
    auto read = [](const std::string& lang) {
        std::ifstream in(std::filesystem::path(Application::assetPath()) / "Localization" / (lang + ".json"));
        // With exceptions off, a missing or malformed file parses to a discarded value, so it
        // fails the is_object() checks instead of throwing.
        return nlohmann::json::parse(in, nullptr, false);
    };
    auto en = read("English"), zh = read("Chinese");
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(zh.is_object());
    std::set<std::string> a, b;
    for (auto& [k, v] : en.items()) a.insert(k);
    for (auto& [k, v] : zh.items()) b.insert(k);
    // Comparing whole key sets catches a term missing on either side, which also lets the list
    // below look in the English set alone.
    EXPECT_EQ(a, b);
    for (const char* term :
         {"guide_0", "guide_1", "guide_2", "guide_3", "guide_4", "propLimitTips", "cdLimitTips", "dailyTimesLimitTips"})
        EXPECT_TRUE(a.count(term)) << term;
}

TEST(LocalizationTest, LanguageSwitchRelabelsAndUnknownTermsShowThemselves) {
    Driver d;
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    const std::string en = Localization::GetTranslation("guide_0");
    // An unknown term comes back as itself, so a result that differs from the key shows that the
    // table was really read.
    EXPECT_NE(en, "guide_0");
    int changes = 0;
    Localization::languageChanged().Add(Delegate<void()>::Lambda([&] { ++changes; }));
    EXPECT_TRUE(Localization::SetCurrentLanguage("Chinese"));
    // No frame has run since the switch: listeners are called from within SetCurrentLanguage.
    EXPECT_EQ(changes, 1);
    EXPECT_NE(Localization::GetTranslation("guide_0"), en);
    // A refused switch returns false and keeps the language in use. The second name would lead out
    // of the Localization folder.
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_FALSE(Localization::SetCurrentLanguage("../Resources/ResManager"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese");
    EXPECT_EQ(Localization::GetTranslation("no_such_term"), "no_such_term");
}

TEST(SkeletonTest, CompletionsFireOncePerPlayAndOncePerLoop) {
    Driver d;
    GameObject* go = GameObject::Create("Spine");
    auto* sk = go->AddComponent<SkeletonAnimation>();
    int done = 0;
    sk->state().Complete.Add(Delegate<void(TrackEntry*)>::Lambda([&](TrackEntry*) { ++done; }));
    auto* e = sk->state().SetAnimation(0, "great", false);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->animationEnd, DefaultAnimationDuration("great"));
    d.Seconds(3);
    // Three seconds outlast the banner many frames over, yet a play without looping completes only
    // once.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(EvaluatePose(sk->state().GetCurrent(0)).alpha, 0);  // a finished banner is gone
    sk->state().SetAnimation(0, "looping", true);
    // Three completions fit a cycle of about a second; the extra 0.05 s puts the third end inside
    // the run rather than on its edge.
    d.Seconds(3.05f);
    EXPECT_EQ(done, 1 + 3);
    // A listener that starts the next animation (grade "s1" then "s2") takes effect at once.
    sk->state().Complete.Clear();
    sk->state().SetAnimation(0, "s1", false);
    sk->state().Complete.Add(Delegate<void(TrackEntry*)>::Lambda([&](TrackEntry* t) {
        // The name check matters because "s2" loops and completes too; without it, every
        // completion would start "s2" afresh.
        if (t->animationName == "s1") sk->state().SetAnimation(0, "s2", true);
    }));
    d.Seconds(1);
    EXPECT_EQ(sk->state().GetCurrent(0)->animationName, "s2");
    // The grade's idle loop pulses a few times, then rests still (a dialog left alone stops
    // redrawing), looping on all the same.
    std::set<float> scales;
    const float cycle = sk->state().GetCurrent(0)->animationEnd;
    // Sampling stops two to three steps of 0.05 s short of the pulsing time, so at most 0.15 s of
    // it is left. The full cycle run afterwards carries the animation past that.
    for (int i = 0; i < static_cast<int>(kGradeBreaths * cycle / 0.05f) - 2; ++i) {
        scales.insert(EvaluatePose(sk->state().GetCurrent(0)).scale);
        d.Seconds(0.05f);
    }
    EXPECT_GT(scales.size(), 10u) << "it pulses";
    d.Seconds(cycle);
    scales.clear();
    const int completions = sk->state().GetCurrent(0)->completions;
    for (int i = 0; i < 100; ++i) {
        scales.insert(EvaluatePose(sk->state().GetCurrent(0)).scale);
        d.Seconds(0.05f);
    }
    // The comparison is exact: all 100 samples, five seconds' worth, must be 1.0f itself and not
    // merely close to it.
    EXPECT_EQ(scales, std::set<float>{1.0f}) << "then it rests";
    EXPECT_GT(sk->state().GetCurrent(0)->completions, completions) << "and still loops";
    EXPECT_EQ(DefaultArtForAnimation("s2"), "grade_s");
    EXPECT_EQ(DefaultArtForAnimation("animation_e"), "word_new_record");
    EXPECT_EQ(DefaultArtForAnimation("animation"), "word_new_record_cn");
}

TEST(ParticleTest, ABurstLivesItsLifetimeAndReportsTheStop) {
    Driver d;
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Twelve particles at time 0, so the very first frame already shows them all.
    ps->bursts = {{0, 12}};
    ps->startLifetime = 0.5f;
    ps->duration = 0.2f;
    int stopped = 0;
    ps->onStopped.Add(Delegate<void()>::Lambda([&] { ++stopped; }));
    d.Frame();
    EXPECT_EQ(ps->particleCount(), 12);
    // The 0.2 s duration is over by now, but the particles live for 0.5 s and must not be cut off
    // with it.
    d.Seconds(0.3f);
    EXPECT_GT(ps->particleCount(), 0);
    // About 0.7 s in total is past every particle's lifetime, and the stop must have been reported
    // once, not on each later frame.
    d.Seconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(stopped, 1);
}

}  // namespace
