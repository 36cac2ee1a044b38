// The app screens inside the real game scene: the settings' interstitial with a live board, the
// shop opened by the real revival popup pausing its countdown, and the layouts a language switch
// gives the screens built after it.
#include "EconomyFixture.h"

#include "app_ui/AccessPopup.h"
#include "app_ui/AppInit.h"
#include "app_ui/AppUi.h"
#include "app_ui/RewardPopup.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameServices.h"
#include "game_ui/GuideAnimationPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/PiecePicker.h"
#include "game_ui/RevivalPopup.h"
#include "record/GameSetting.h"
#include "support/TapUi.h"

using VektaFramework::PluginSimulator;
using VektaFramework::PopupManager;

namespace {

struct GameScreensFixture : EconomyFixture {
    void SetUp() override {
        EconomyFixture::SetUp();
        GameServices::Reset();
        data().tutorialStep = 7;  // past the tutorial
    }
    void TearDown() override {
        GameServices::Reset();
        EconomyFixture::TearDown();
    }
    GameField* StartGame() {
        engine::SceneManager::LoadScene(1);
        d.Frames(3);
        return GameField::inst.get();
    }
    static bool Shown(const engine::Ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    static void Press(const engine::Ptr<engine::GameObject>& go) {
        ASSERT_TRUE(go);
        auto* b = go->GetComponent<engine::Button>();
        ASSERT_TRUE(b);
        b->onClick.Invoke();
    }
    template <class P>
    P* ShownPopup() {
        for (auto* p : engine::World::FindObjectsOfType<P>())
            if (p->gameObject()->activeInHierarchy()) return p;
        return nullptr;
    }
    bool InterstitialUp() const {
        return sim->screen().sheet == PluginSimulator::Sheet::Advert && sim->screen().advertType == "Interstitial";
    }
};

using GameScreensTest = GameScreensFixture;

TEST_F(GameScreensTest, OpeningTheSettingsShowsAnInterstitialFromTheThirdGameWhenTheBoardAllowsIt) {
    GameField* field = StartGame();
    ASSERT_TRUE(field);
    ASSERT_TRUE(GameLifecycle::inst);
    struct Case {
        int round;
        bool advert;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{8, true}}) {
        SCOPED_TRACE(c.round);
        data().round = c.round;
        GameLifecycle::inst->ResetCheckClickTime();  // keep the idle advert out of the way
        ASSERT_TRUE(GameServices::OpenPopup("SettingPopup"));
        d.Frame();
        EXPECT_EQ(InterstitialUp(), c.advert);
        EXPECT_EQ(field->canWatchAD, !c.advert);  // an advert starts the board's cool-down
        if (c.advert) {
            d.Seconds(sim->options().advertSeconds + 0.5f);
            sim->PressClose();
            d.Frames(2);
            // Opening again during the cool-down shows none.
            PopupManager::Instance()->Show<SettingPopup>()->ClickClose();
            d.Frame();
            ASSERT_TRUE(GameServices::OpenPopup("SettingPopup"));
            d.Frame();
            EXPECT_FALSE(InterstitialUp());
            GameLifecycle::inst->ResetCheckClickTime();
            d.Seconds(10.5f);
            EXPECT_TRUE(field->canWatchAD);
        }
        PopupManager::Instance()->Show<SettingPopup>()->ClickClose();
        d.Frame();
    }
}

// The shop (or, without purchases, the free-diamond popup) opened by the revival popup's diamond
// button when the diamonds do not suffice.
struct RevivalShopTest : GameScreensFixture, ::testing::WithParamInterface<bool> {};

TEST_P(RevivalShopTest, DiamondsBoughtForARevivalCanStillBeUsedForIt) {
    const bool purchases = GetParam();
    GameLang::Set("English");
    ASSERT_TRUE(StartGame());
    gameHooks.isPurchaseValid = [purchases] { return purchases; };
    data().SetDiamond(0);
    const int price = GameSetting::Instance()->RevivalDiamond;

    RevivalPopup* revival = PopupManager::Instance()->Show<RevivalPopup>();
    ASSERT_TRUE(revival);
    d.Seconds(8.5f);
    ASSERT_EQ(revival->timeCountTxt->text, "2");
    ASSERT_TRUE(Shown(revival->btnDiamondRestart));
    Press(revival->btnDiamondRestart);
    d.Frame();
    const float paused = revival->time;
    d.Seconds(4.0f);
    EXPECT_FLOAT_EQ(revival->time, paused);

    auto* reward = [&]() -> VektaFramework::PopupBase* {
        if (purchases) {
            auto* shop = PopupManager::Instance()->Show<ShopPopup>();
            shop->OnDiamondItemClick(0);
            d.Frame();
            EXPECT_EQ(sim->screen().sheet, PluginSimulator::Sheet::Store);
            d.Seconds(3.0f);  // thinking at the store
            sim->PressBuy();
            d.Frames(2);
        } else {
            auto* free = PopupManager::Instance()->Show<FreeDiamondPopup>();
            free->OnReceiveClick();
            Watch();  // the popup closes itself after granting
            EXPECT_FALSE(free->gameObject()->activeSelf());
        }
        auto it = PopupManager::Instance()->_dialogPool.find("RewardPopup");
        return it == PopupManager::Instance()->_dialogPool.end() ? nullptr : it->second.get();
    }();
    ASSERT_TRUE(reward && reward->gameObject()->activeInHierarchy());
    ASSERT_GE(data().Diamond(), price);
    // Looking at what was bought, then (with purchases) back in the shop: the offer waits.
    d.Seconds(3.0f);
    EXPECT_LE(revival->time, std::max(paused, RevivalPopup::kSecondsAfterShop));
    EXPECT_GT(revival->time, 0.5f);
    reward->ClickClose();
    if (purchases) {
        d.Seconds(2.0f);
        EXPECT_FLOAT_EQ(revival->time, paused);  // buying does not resume it; closing the shop does
        PopupManager::Instance()->Show<ShopPopup>()->ClickClose();
    }
    // Back on the offer with time to use the diamonds.
    d.Seconds(3.0f);
    ASSERT_TRUE(revival->gameObject()->activeSelf()) << "the tally replaced the offer before it could be used";
    EXPECT_NEAR(revival->time, RevivalPopup::kSecondsAfterShop - 3.0f, 0.6f);
    EXPECT_FALSE(PopupManager::Instance()->_dialogPool.count("GameOverPopup"));

    const int before = data().Diamond();
    Press(revival->btnDiamondRestart);
    d.Frames(2);
    EXPECT_EQ(data().Diamond(), before - price);
    EXPECT_FALSE(revival->gameObject()->activeSelf());
    EXPECT_FALSE(PopupManager::Instance()->_dialogPool.count("GameOverPopup"));
}

TEST_F(GameScreensTest, AShopLeftEarlyResumesTheCountdownWhereItStopped) {
    GameLang::Set("English");
    ASSERT_TRUE(StartGame());
    data().SetDiamond(0);
    RevivalPopup* revival = PopupManager::Instance()->Show<RevivalPopup>();
    d.Seconds(1.0f);
    Press(revival->btnDiamondRestart);
    d.Frame();
    const float paused = revival->time;
    d.Seconds(2.0f);
    PopupManager::Instance()->Show<ShopPopup>()->ClickClose();
    d.Frame();
    EXPECT_FALSE(revival->stopCountdown);
    d.Seconds(1.0f);  // the shop's closing animation, then one second of countdown
    EXPECT_LT(revival->time, paused);
    EXPECT_GT(revival->time, paused - 1.1f);
}

INSTANTIATE_TEST_SUITE_P(Shops, RevivalShopTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Shop" : "FreeDiamonds"; });

// The back key (Escape on the desktop): it puts a held piece back, closes the popup on top (one
// at a time), leaves the revival offer to the player, and on the game screen asks before the
// game quits.
TEST_F(GameScreensTest, TheBackKeyClosesTheTopPopupAndAsksBeforeQuitting) {
    AppInit::Instance();  // the back key's reader, as the launch scene starts it
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    d.Seconds(2.0f);
    auto back = [this] {
        d.Key(engine::KeyCode::Escape);
        d.Seconds(0.5f);  // closing animations
    };
    // The game screen: the question, and the back key answers "stay".
    back();
    ASSERT_TRUE(ShownPopup<QuitConfirmPopup>());
    back();
    EXPECT_FALSE(ShownPopup<QuitConfirmPopup>());
    EXPECT_FALSE(engine::World::quitRequested());

    // The shop opened from the counter.
    TapUi(d, MainUI::inst->diamondContent);
    ASSERT_TRUE(ShownPopup<ShopPopup>());
    back();
    EXPECT_FALSE(ShownPopup<ShopPopup>());
    EXPECT_FALSE(ShownPopup<QuitConfirmPopup>());

    // Two popups: one press closes the top one only.
    TapUi(d, MainUI::inst->settingBtn_EN);
    auto* settings = ShownPopup<SettingPopup>();
    ASSERT_TRUE(settings);
    TapUi(d, AppUi::Child(settings->gameObject(), "Panel/Guide"));
    ASSERT_TRUE(ShownPopup<GuideAnimationPopup>());
    back();
    EXPECT_FALSE(ShownPopup<GuideAnimationPopup>());
    EXPECT_TRUE(ShownPopup<SettingPopup>());
    back();
    EXPECT_FALSE(ShownPopup<SettingPopup>());

    // A piece picked with its key goes back to its slot first.
    ASSERT_TRUE(PiecePicker::inst);
    d.Key(engine::KeyCode::Alpha1);
    d.Frame();
    ASSERT_TRUE(PiecePicker::inst->held());
    back();
    EXPECT_FALSE(PiecePicker::inst->held());
    EXPECT_FALSE(ShownPopup<QuitConfirmPopup>());

    // The revival offer stays with its countdown.
    f->GameLost();
    d.Frame();
    auto* revival = ShownPopup<RevivalPopup>();
    ASSERT_TRUE(revival);
    back();
    EXPECT_EQ(ShownPopup<RevivalPopup>(), revival);
    EXPECT_FALSE(ShownPopup<QuitConfirmPopup>());
    TapUi(d, revival->btnDiamondRestart);  // too few diamonds: the shop; back closes it
    back();
    TapUi(d, AppUi::Child(revival->gameObject(), "panel/btnNoThanks"));
    d.Seconds(6.0f);
    ASSERT_TRUE(ShownPopup<GameOverPopup>());
    back();
    EXPECT_TRUE(ShownPopup<GameOverPopup>()) << "the tally waits for Play again";
    TapUi(d, ShownPopup<GameOverPopup>()->btnStart);
    d.Seconds(1.0f);

    // Quit, confirmed.
    back();
    auto* quit = ShownPopup<QuitConfirmPopup>();
    ASSERT_TRUE(quit);
    TapUi(d, AppUi::Child(quit->gameObject(), "Panel/Quit"));
    EXPECT_TRUE(engine::World::quitRequested());
}

// The accessibility popup opens over the settings: a vibration strength chosen there shows on the
// settings' vibration switch when the player comes back to it (it showed the old state).
TEST_F(GameScreensTest, TheSettingsSwitchFollowsTheVibrationChosenInAccessibility) {
    ASSERT_TRUE(StartGame());
    d.Seconds(2.0f);
    TapUi(d, MainUI::inst->settingBtn_EN);
    auto* settings = ShownPopup<SettingPopup>();
    ASSERT_TRUE(settings && settings->shakeActivate);
    ASSERT_TRUE(settings->shakeActivate->isOn());
    for (const char* choice : {"vibrationOff", "vibrationLight", "vibrationOff"}) {
        SCOPED_TRACE(choice);
        TapUi(d, AppUi::Child(settings->gameObject(), "Panel/Accessibility"));
        auto* access = ShownPopup<AccessPopup>();
        ASSERT_TRUE(access);
        d.Seconds(0.5f);
        TapUi(d, AppUi::Child(access->gameObject(), std::string("Panel/VibrationRow/") + choice));
        TapUi(d, AppUi::Child(access->gameObject(), "Panel/Done"));
        d.Seconds(0.5f);
        ASSERT_FALSE(ShownPopup<AccessPopup>());
        const bool off = std::string(choice) == "vibrationOff";
        EXPECT_EQ(data().isOpenShake, !off);
        EXPECT_EQ(settings->shakeActivate->isOn(), !off);
    }
}

// In the page the back key (Escape) still closes popups, but the game screen offers no quitting:
// a page cannot close its tab, and a quit there left a black canvas nobody could play on.
TEST_F(GameScreensTest, TheBackKeyInThePageNeverQuits) {
    AppInit::Instance();
    engine::Application::SetPlatform(engine::RuntimePlatform::WebGLPlayer);
    struct Restore {
        ~Restore() { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }
    } restore;
    ASSERT_TRUE(StartGame());
    d.Seconds(2.0f);
    TapUi(d, MainUI::inst->settingBtn_EN);
    ASSERT_TRUE(ShownPopup<SettingPopup>());
    d.Key(engine::KeyCode::Escape);
    d.Seconds(0.5f);
    EXPECT_FALSE(ShownPopup<SettingPopup>());
    for (int i = 0; i < 2; ++i) {
        d.Key(engine::KeyCode::Escape);
        d.Seconds(0.5f);
        EXPECT_FALSE(ShownPopup<QuitConfirmPopup>());
    }
    EXPECT_FALSE(engine::World::quitRequested());
}

// However a game ends (the tally and its restart button, or the settings' restart), its score
// reaches the week's best and the rankings once; a restart the player cancels ends nothing.
TEST_F(GameScreensTest, EveryWayAGameEndsRecordsItOnce) {
    enum class End { SettingsRestart, SettingsCancelled, TallyThenPlayAgain };
    for (const End end : {End::SettingsRestart, End::SettingsCancelled, End::TallyThenPlayAgain}) {
        SCOPED_TRACE(static_cast<int>(end));
        data().weekBestScore = 0;
        data().weekBestStart = GameData::kLongAgo;
        GameField* f = StartGame();
        ASSERT_TRUE(f);
        std::vector<int> recorded;
        auto real = gameHooks.gameEnded;
        gameHooks.gameEnded = [&recorded, real](int score) {
            recorded.push_back(score);
            if (real) real(score);
        };
        // Play until something scores (real drags of the best move).
        for (int i = 0; i < 40 && f->score == 0; ++i) {
            ASSERT_TRUE(d.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 2000));
            DemoPlayer::Move m;
            ASSERT_TRUE(DemoPlayer::ChooseMove(f, m));
            const engine::Vector3 at = DemoPlayer::DropPoint(f, m.group->Width(), m.column);
            d.PressWorld(m.group->transform()->position());
            d.Frame();
            d.MoveWorld(at);
            d.Frame();
            d.ReleaseWorld(at);
            d.Frame();
        }
        ASSERT_TRUE(d.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 2000));
        const int score = f->score;
        ASSERT_GT(score, 0);
        if (end == End::TallyThenPlayAgain) {
            f->reviveTimes = 0;
            f->GameLost();  // no piece fits any more
            d.Seconds(6.0f);
            auto* over = ShownPopup<GameOverPopup>();
            ASSERT_TRUE(over);
            TapUi(d, over->btnStart);
        } else {
            TapUi(d, MainUI::inst->settingBtn_EN);
            auto* settings = ShownPopup<SettingPopup>();
            ASSERT_TRUE(settings);
            TapUi(d, AppUi::Child(settings->gameObject(), "Panel/Restart"));
            auto* confirm = ShownPopup<RestartConfirmPopup>();
            ASSERT_TRUE(confirm);
            TapUi(d, AppUi::Child(confirm->gameObject(), end == End::SettingsRestart ? "Panel/Restart" : "Panel/Cancel"));
        }
        d.Seconds(1.0f);
        if (end == End::SettingsCancelled) {
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(f->score, score);
        } else {
            EXPECT_EQ(recorded, std::vector<int>{score});
            EXPECT_EQ(data().weekBestScore, score);
            EXPECT_EQ(f->score, 0) << "a new game";
        }
        gameHooks.gameEnded = real;
    }
}

// A player who bought diamonds and then switched to Chinese still sees them, still finds the
// shop, and spends them on a revival.
TEST_F(GameScreensTest, DiamondsBoughtBeforeALanguageSwitchAreShownAndSpentAfterIt) {
    GameLang::Set("English");
    // Rows 1 to 7 full (no two neighbours alike) and one vertical bar offered: dropping it loses.
    const ColorType colours[] = {ColorType::Blue, ColorType::Red, ColorType::Yellow};
    data().colorIndex = 1;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 9; ++c) data().mapBlockList.push_back({r, c, colours[(r + c) % 3], ColorType::None});
    data().blockGroupList = {{1, 4, {ColorType::Blue, ColorType::Red, ColorType::Yellow}}};
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    MainUI* ui = MainUI::inst.get();

    // Buy the first pack from the diamond counter's shop: 60, doubled the first time.
    TapUi(d, ui->diamondContent);
    auto* shop = ShownPopup<ShopPopup>();
    ASSERT_TRUE(shop);
    d.Frames(2);
    TapUi(d, shop->diamondList.at(0));
    Buy();
    const int bought = data().Diamond();
    ASSERT_GT(bought, 0);
    auto* reward = ShownPopup<RewardPopup>();
    ASSERT_TRUE(reward);
    reward->ClickClose();
    shop->ClickClose();
    d.Seconds(0.5f);

    // Switch to Chinese in the settings.
    TapUi(d, ui->settingBtn_EN);
    auto* settings = ShownPopup<SettingPopup>();
    ASSERT_TRUE(settings);
    TapUi(d, settings->chinese->gameObject());
    ASSERT_EQ(GameLang::Current(), "Chinese");
    settings->ClickClose();
    d.Seconds(0.5f);
    EXPECT_TRUE(Shown(ui->diamondContent));
    EXPECT_EQ(ui->diamondText->text, std::to_string(bought));
    TapUi(d, ui->diamondContent);
    ASSERT_TRUE(ShownPopup<ShopPopup>()) << "the shop is still there";
    ShownPopup<ShopPopup>()->ClickClose();
    d.Seconds(0.5f);

    // Lose the game and revive with diamonds.
    ASSERT_EQ(f->_cubeGroups.size(), 1u);
    BlockGroup* bar = *f->_cubeGroups.begin();
    const engine::Vector3 at = DemoPlayer::DropPoint(f, bar->Width(), 5);
    d.PressWorld(bar->transform()->position());
    d.Frame();
    d.MoveWorld(at);
    d.Frame();
    d.ReleaseWorld(at);
    ASSERT_TRUE(d.RunUntil([this] { return ShownPopup<RevivalPopup>() != nullptr; }, 600));
    RevivalPopup* revival = ShownPopup<RevivalPopup>();
    TapUi(d, revival->btnDiamondRestart);
    d.Frames(2);
    EXPECT_EQ(data().Diamond(), bought - GameSetting::Instance()->RevivalDiamond);
    EXPECT_FALSE(revival->gameObject()->activeSelf());
}

// The layout is the release platform's, whatever the language the player picks: the
// international one (Google, Facebook) has the diamond counter, the rank button, diamond revivals
// and the advert removal for money; the domestic one (China) refreshes by video. A switch of
// language in the settings changes the words, never where the diamonds are.
struct PlatformLayout {
    ReleasePlatform platform;
    const char* from;
    const char* to;
};
struct LanguageLayoutTest : GameScreensFixture, ::testing::WithParamInterface<PlatformLayout> {
    ReleasePlatform kept = GameSetting::Instance()->platform;
    void TearDown() override {
        GameSetting::Instance()->platform = kept;
        GameScreensFixture::TearDown();
    }
    void ExpectMainScreen(bool international) {
        MainUI* ui = MainUI::inst.get();
        ASSERT_TRUE(ui);
        EXPECT_EQ(Shown(ui->diamondContent), international);
        EXPECT_EQ(Shown(ui->rankBtn), international);
        EXPECT_EQ(Shown(ui->settingBtn_EN), international);
        EXPECT_EQ(Shown(ui->settingBtn), !international);
        engine::Transform* video = ui->refreshVideoBtn ? ui->refreshVideoBtn->transform()->Find("video") : nullptr;
        ASSERT_TRUE(video);
        EXPECT_EQ(video->gameObject()->activeSelf(), !international);
    }
};

TEST_P(LanguageLayoutTest, ThePlatformDecidesTheLayoutWhateverTheLanguage) {
    const PlatformLayout c = GetParam();
    GameSetting::Instance()->platform = c.platform;
    const bool international = c.platform != ReleasePlatform::China;
    GameLang::Set(c.from);
    ASSERT_TRUE(StartGame());
    ExpectMainScreen(international);

    auto* settings = PopupManager::Instance()->Show<SettingPopup>();
    ASSERT_TRUE(settings);
    d.Frame();
    (std::string(c.to) == "English" ? settings->english : settings->chinese)->SetIsOn(true);
    ASSERT_EQ(GameLang::Current(), c.to);
    ExpectMainScreen(international);  // the open screen keeps its layout
    settings->ClickClose();
    d.Frame();

    ASSERT_TRUE(StartGame());  // the game scene is built again
    ExpectMainScreen(international);

    auto* revival = PopupManager::Instance()->Show<RevivalPopup>();
    ASSERT_TRUE(revival);
    EXPECT_EQ(Shown(revival->btnDiamondRestart), international);
    EXPECT_EQ(Shown(revival->videoRemain), international);
    revival->OnCancelClick();
    d.Frame();
    auto* over = PopupManager::Instance()->Show<GameOverPopup>();
    ASSERT_TRUE(over);
    EXPECT_EQ(Shown(over->noAdBtn), international);
}

INSTANTIATE_TEST_SUITE_P(Switches, LanguageLayoutTest,
                         ::testing::Values(PlatformLayout{ReleasePlatform::Google, "English", "Chinese"},
                                           PlatformLayout{ReleasePlatform::Facebook, "Chinese", "English"},
                                           PlatformLayout{ReleasePlatform::China, "Chinese", "English"}),
                         [](const auto& p) {
                             return std::string(ReleasePlatformName(p.param.platform)) + p.param.from + "To" + p.param.to;
                         });

}  // namespace
