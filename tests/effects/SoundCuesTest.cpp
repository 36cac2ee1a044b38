// Music and the sounds of taps, dialogs and refused drops in the real game scene, and the
// settings' restart, which asks before it throws the game away. Everything is pressed with the
// pointer where the player sees it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_ui/AppScreens.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/SmallPopups.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"
#include "services/audio/AudioManager.h"
#include "support/GameStart.h"
#include "support/TapUi.h"

using namespace engine;
using VektaFramework::AudioManager;
using VektaFramework::PopupManager;

namespace {

// Fixture that starts the real game scene past the tutorial and records each sound key requested
// from then on. The tests tap what the player sees, then compare the recorded keys with the state
// of the music, the popups and the board.
class SoundCuesTest : public ::testing::Test {
protected:
    // GoogleTest runs this after a failed ASSERT too, so a test that stops early does not leave
    // its scene or services to the next one.
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    GameField* Start() {
        // The game data is set before the scene starts, so that the board comes up with the
        // tutorial already behind it.
        Data()->tutorialStep = 7;
        Data()->round = 1;
        GameField* f = StartGameScene(driver);
        // Keep the real sound service, and hear what it is asked to play.
        auto real = gameHooks.playSound;
        // Wrapped after the scene has started, so sounds from loading are not counted and the
        // tests count from zero. The previous hook is captured by value and still called, which
        // keeps the music and sounds working.
        gameHooks.playSound = [this, real](const std::string& key) {
            sounds.push_back(key);
            if (real) real(key);
        };
        return f;
    }
    // There are two settings buttons; the tap must go to the one in view, so the English one is
    // taken only while it is active.
    GameObject* SettingsButton() {
        return MainUI::inst->settingBtn_EN->activeSelf() ? MainUI::inst->settingBtn_EN.get() : MainUI::inst->settingBtn.get();
    }
    // Gives the first popup of the type, or null when none is found, which the tests read as
    // closed.
    template <class P>
    static P* Shown() {
        auto all = World::FindObjectsOfType<P>();
        return all.empty() ? nullptr : all.front();
    }
    // Passes null through for a missing component or path, so a lookup can be chained onto Shown
    // without a check between.
    GameObject* Child(Component* c, const std::string& path) {
        Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    int Count(const std::string& key) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), key)); }

    Driver driver;
    std::vector<std::string> sounds;
};

TEST_F(SoundCuesTest, TheGamesMusicPlaysAndFollowsTheSettingsSwitchAndSlider) {
    ASSERT_NE(Start(), nullptr);
    auto* audio = AudioManager::Instance();
    VektaFramework::AudioSource* music = audio->musicSource();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip());
    EXPECT_EQ(music->clip()->name(), "music_main");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->mute());
    // Compared again at the end, since isPlaying alone would not tell a track that kept running
    // from one that was started over.
    const int starts = music->playCount();

    TapUi(driver, SettingsButton());
    auto* settings = Shown<SettingPopup>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Count("button_click"), 1) << "the settings button answers with the click";
    EXPECT_EQ(Count("popup_open"), 1) << "the dialog opens with its sound";
    driver.Seconds(0.5f);

    TapUi(driver, settings->musicActivate->gameObject());
    EXPECT_FALSE(audio->IsMusicOn());
    EXPECT_TRUE(music->mute()) << "the switch silences the music at once";
    EXPECT_TRUE(music->isPlaying()) << "muted, not stopped: it comes back where it is";
    TapUi(driver, settings->musicActivate->gameObject());
    EXPECT_FALSE(music->mute());
    settings->musicSlider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    // One click from the settings button and one from each of the two switch taps; the slider is
    // set by value, not tapped, and adds none.
    EXPECT_EQ(Count("button_click"), 3) << "the switch clicks too";

    TapUi(driver, Child(settings, "Panel/Continue"));
    driver.Seconds(1.0f);
    EXPECT_EQ(Shown<SettingPopup>(), nullptr);
    EXPECT_EQ(music->playCount(), starts) << "the track is never restarted by the screens";
    EXPECT_EQ(music->clip()->name(), "music_main");
}

TEST_F(SoundCuesTest, RestartInTheSettingsAsksFirstAndCancelKeepsTheGame) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    // A score set by hand marks this game: 420 means it was kept, 0 that a new one began.
    f->score = 420;
    const int steps = f->totalStep;

    TapUi(driver, SettingsButton());
    driver.Seconds(0.5f);
    TapUi(driver, Child(Shown<SettingPopup>(), "Panel/Restart"));
    driver.Seconds(0.5f);
    auto* confirm = Shown<RestartConfirmPopup>();
    ASSERT_NE(confirm, nullptr) << "restart asks for confirmation";
    // The question takes the place of the settings dialog and does not stack on top of it.
    EXPECT_EQ(Shown<SettingPopup>(), nullptr);
    EXPECT_EQ(f->score, 420) << "nothing is lost before the player confirms";
    EXPECT_TRUE(PopupManager::Instance()->IsShowing()) << "the question holds the game";

    TapUi(driver, Child(confirm, "Panel/Cancel"));
    driver.Seconds(0.5f);
    EXPECT_EQ(Shown<RestartConfirmPopup>(), nullptr);
    EXPECT_EQ(f->score, 420);
    EXPECT_EQ(f->totalStep, steps);

    TapUi(driver, SettingsButton());
    driver.Seconds(0.5f);
    TapUi(driver, Child(Shown<SettingPopup>(), "Panel/Restart"));
    driver.Seconds(0.5f);
    // Looked up again, because the earlier pointer belongs to the question that was cancelled.
    confirm = Shown<RestartConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    // The settings dialog has a child of the same path; searching under the question picks the
    // button that really restarts.
    TapUi(driver, Child(confirm, "Panel/Restart"));
    driver.Seconds(0.5f);
    EXPECT_EQ(Shown<RestartConfirmPopup>(), nullptr);
    // Read through the pointer taken before the restart, so the test relies on the new game
    // reusing the same board object.
    EXPECT_EQ(f->score, 0) << "confirmed: a new game";
    EXPECT_FALSE(PopupManager::Instance()->IsShowing());
}

TEST_F(SoundCuesTest, APieceLetGoBelowTheBoardIsNoRefusedDrop) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    BlockGroup* g = nullptr;
    // Slots can be empty, so the first piece that exists is taken.
    for (BlockGroup* p : f->_cubeGroups)
        if (Exists(p)) {
            g = p;
            break;
        }
    ASSERT_NE(g, nullptr);
    const Vector3 from = g->transform()->position();
    driver.PressWorld(from);
    // Press, move and release each get a frame, so the game sees a drag and not a single jump.
    driver.Frame();
    // A small offset from the slot: the piece is really dragged but stays below the board.
    driver.MoveWorld(from + Vector3{0.3f, 0.2f, 0});
    driver.Frame();
    driver.ReleaseWorld(from + Vector3{0.3f, 0.2f, 0});
    driver.Frames(3);
    // Shows that the piece was picked up; without it, the missing drop_fail would prove nothing.
    EXPECT_EQ(Count("catch_block"), 1);
    EXPECT_EQ(Count("drop_fail"), 0) << "not over the board: the piece just goes home";
}

}  // namespace
