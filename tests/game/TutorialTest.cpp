// The tutorial as a new player meets it: the overlay over the real game scene, played through the
// real pointer (pieces dragged from their slots, buttons tapped on screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app_ui/SettingPopup.h"
#include "app_ui/SmallPopups.h"
#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/EventPermeate.h"
#include "game_ui/GameServices.h"
#include "game_ui/GuideAnimationPopup.h"
#include "game_ui/MainUI.h"
#include "game_ui/Tutorials.h"
#include "platform/TrackManager.h"
#include "record/GameDataManager.h"
#include "support/GameStart.h"
#include "support/TapUi.h"

using namespace engine;
using VektaFramework::PopupManager;

namespace {

// Keeps the analytics texts the game sends.
class TrackRecorder : public VektaFramework::TrackHelperBase {
public:
    std::vector<std::string>* out;
    explicit TrackRecorder(std::vector<std::string>* o) : out(o) {}
    std::string AndroidClass() const override { return "test"; }
    void Track(const std::string& s) override { out->push_back(s); }
    void UserSet(const std::string&) override {}
    void UserAdd(const std::string&) override {}
};

std::string GuideEvent(int step) { return "[\"guide\",{\"guide_step\":" + std::to_string(step) + "}]"; }

// The board on screen is the rules' board, cell for cell (what a resumed game is rebuilt from).
void ExpectShownBoardIsTheRules(GameField* f) {
    std::vector<std::tuple<int, int, int, int>> shown, rules;
    for (auto& [p, b] : f->mapBlockList.Entries())
        shown.emplace_back(p.row, p.column, static_cast<int>(b->blockColor), static_cast<int>(b->secondColor));
    for (const auto& c : f->Rules().Save().cells)
        rules.emplace_back(c.row, c.column, static_cast<int>(c.color), static_cast<int>(c.second));
    std::sort(shown.begin(), shown.end());
    std::sort(rules.begin(), rules.end());
    EXPECT_EQ(shown, rules) << shown.size() << " cells shown, " << rules.size() << " in the rules";
}

}  // namespace

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { VektaFramework::TrackManager::Instance()->Init(std::make_shared<TrackRecorder>(&tracked)); }
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    GameField* Start() {
        SceneManager::LoadScene(1);
        driver.Frames(2);  // the scene is built, then its first frame starts the game
        GameField* f = GameField::inst.get();
        EXPECT_NE(f, nullptr);
        return f;
    }
    void Settle(GameField* f) { ASSERT_TRUE(SettleBoard(driver, f)); }
    // The piece the tutorial demonstrates: the first one still offered.
    BlockGroup* TutorialPiece(GameField* f) {
        for (BlockGroup* g : f->_cubeGroups)
            if (Exists(g)) return g;
        return nullptr;
    }
    // Press on the piece, drag it over `column`, release there.
    void Drag(GameField* f, BlockGroup* g, int column) {
        ASSERT_NE(g, nullptr);
        const Vector3 drop = DemoPlayer::DropPoint(f, g->Width(), column);
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(drop);
        driver.Frame();
        driver.ReleaseWorld(drop);
        driver.Frame();
    }
    // Taps a UI object where the player sees it.
    GameObject* MainUiChild(const std::string& name) {
        Transform* t = MainUI::inst->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    int Count(const std::string& event) const { return static_cast<int>(std::count(tracked.begin(), tracked.end(), event)); }
    // The guide popup of step 1, closed with its own button.
    void CloseGuidePopup() {
        auto popups = World::FindObjectsOfType<GuideAnimationPopup>();
        ASSERT_EQ(popups.size(), 1u);
        Transform* ok = popups[0]->transform()->Find("panel/btnOk");
        ASSERT_NE(ok, nullptr);
        TapUi(driver, ok->gameObject());
        ASSERT_FALSE(popups[0]->gameObject()->activeSelf());
    }

    Driver driver;
    std::vector<std::string> tracked;
};

TEST_F(TutorialTest, FiveMovesWithTheirGatesAndTheOverlayGoesAtTheEnd) {
    GameField* f = Start();
    ASSERT_EQ(Data()->tutorialStep, 1);
    Tutorials* t = Tutorials::Current();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tipsTerm(), "guide_0");
    EXPECT_EQ(Count(GuideEvent(1)), 1);
    // The guide popup opens with the first step and holds the pieces until it is closed.
    EXPECT_TRUE(PopupManager::Instance()->IsShowing());
    CloseGuidePopup();
    Settle(f);

    // Each move: a wrong column sends the piece home and keeps the step; the right one advances.
    struct Move {
        int step, wrong, right;
        const char* nextHint;
    };
    const Move moves[] = {{1, 4, 5, "guide_1"}, {2, 5, 4, "guide_2"}, {3, 4, 6, "guide_3"}};
    for (const Move& m : moves) {
        SCOPED_TRACE("step " + std::to_string(m.step));
        ASSERT_EQ(Data()->tutorialStep, m.step);
        BlockGroup* g = TutorialPiece(f);
        ASSERT_TRUE(g && g->canClickCrossUI);
        const int placed = f->totalStep;
        Drag(f, g, m.wrong);
        driver.Seconds(0.5f);
        EXPECT_EQ(Data()->tutorialStep, m.step);
        EXPECT_EQ(f->totalStep, placed);
        ASSERT_TRUE(Exists(g));
        EXPECT_NEAR(g->transform()->localPosition().x, 0, 1e-3);  // back in its slot
        Drag(f, g, m.right);
        EXPECT_EQ(Data()->tutorialStep, m.step + 1);
        if (m.step == 1) {
            // The hand stops at the release; the next step follows two seconds later.
            EXPECT_FALSE(t->hand->activeSelf());
            driver.Seconds(1.9f);
            EXPECT_EQ(t->tipsTerm(), "guide_0");
            driver.Seconds(0.2f);
        }
        EXPECT_EQ(t->tipsTerm(), m.nextHint);
        EXPECT_EQ(Count(GuideEvent(m.step + 1)), 1);
        Settle(f);
        ExpectShownBoardIsTheRules(f);
    }

    // Step 4: the bar shows full and the rainbow button works through the overlay.
    ASSERT_EQ(Data()->tutorialStep, 4);
    EXPECT_EQ(MainUI::inst->ColourProgress(), MainProject::ColorBlockData::Instance()->colourProgressScore);
    TapUi(driver, MainUiChild("colorBlockBtn"));
    EXPECT_EQ(Data()->tutorialStep, 5);
    ASSERT_NE(TutorialPiece(f), nullptr);
    EXPECT_TRUE(TutorialPiece(f)->isColour);
    EXPECT_TRUE(TutorialPiece(f)->canClickCrossUI);
    EXPECT_EQ(t->tipsTerm(), "guide_4");
    Settle(f);

    // Step 5, then the overlay removes itself.
    Drag(f, TutorialPiece(f), 5);
    EXPECT_EQ(Data()->tutorialStep, 5);
    Drag(f, TutorialPiece(f), 4);
    EXPECT_EQ(Data()->tutorialStep, 6);
    driver.Frame();
    EXPECT_EQ(Tutorials::Current(), nullptr);
    EXPECT_TRUE(World::FindObjectsOfType<Tutorials>().empty());
    EXPECT_EQ(Count(GuideEvent(6)), 0);
    Settle(f);

    // Later releases play on without the overlay; the tutorial line ends the tutorial.
    for (int i = 0; i < 6 && Data()->tutorialStep < 7; ++i) {
        DemoPlayer::Move m;
        ASSERT_TRUE(DemoPlayer::ChooseMove(f, m));
        Drag(f, m.group, m.column);
        Settle(f);
        ExpectShownBoardIsTheRules(f);
    }
    EXPECT_EQ(Data()->tutorialStep, 7);
    EXPECT_TRUE(World::FindObjectsOfType<Tutorials>().empty());
}

TEST_F(TutorialTest, TheHintBubbleTurnsSeeThroughWhileAPieceIsDraggedUnderIt) {
    // The bubble sits over the middle of the board: a piece dragged up past it must stay visible.
    GameField* f = Start();
    CloseGuidePopup();
    Settle(f);
    Tutorials* t = Tutorials::Current();
    ASSERT_NE(t, nullptr);
    Transform* bubble = t->transform()->Find("tipsBubble");
    ASSERT_NE(bubble, nullptr);
    auto* bubbleArt = bubble->gameObject()->GetComponent<Graphic>();
    ASSERT_NE(bubbleArt, nullptr);
    const float shown = bubbleArt->color.a;
    ASSERT_GT(shown, 0.9f);

    BlockGroup* g = TutorialPiece(f);
    ASSERT_NE(g, nullptr);
    const Vector3 over = DemoPlayer::DropPoint(f, g->Width(), 4);  // the wrong column: it goes home
    driver.PressWorld(g->transform()->position());
    driver.Frame();
    driver.MoveWorld(over);
    driver.Frame();
    EXPECT_TRUE(t->hintDimmed());
    EXPECT_LT(bubbleArt->color.a, 0.5f);
    driver.ReleaseWorld(over);
    driver.Frame();
    EXPECT_FALSE(t->hintDimmed());
    EXPECT_FLOAT_EQ(bubbleArt->color.a, shown);
    EXPECT_EQ(Data()->tutorialStep, 1);
}

TEST_F(TutorialTest, OnlyTheRainbowButtonWorksThroughTheOverlayInStepFour) {
    GameField* f = Start();
    CloseGuidePopup();
    Settle(f);
    const int columns[] = {5, 4, 6};
    for (int c : columns) {
        Drag(f, TutorialPiece(f), c);
        driver.Seconds(2.1f);
        Settle(f);
    }
    ASSERT_EQ(Data()->tutorialStep, 4);
    Tutorials* t = Tutorials::Current();
    ASSERT_NE(t, nullptr);
    // The refresh and settings buttons lie under the overlay: tapping them does nothing.
    const int refreshes = Data()->refreshTimes;
    BlockGroup* before = TutorialPiece(f);
    TapUi(driver, MainUiChild("refreshBtn"));
    TapUi(driver, MainUI::inst->settingBtn_EN->activeSelf() ? MainUI::inst->settingBtn_EN.get() : MainUI::inst->settingBtn.get());
    driver.Frame();
    EXPECT_EQ(Data()->refreshTimes, refreshes);
    EXPECT_EQ(TutorialPiece(f), before);
    EXPECT_FALSE(PopupManager::Instance()->IsShowing());
    EXPECT_EQ(Data()->tutorialStep, 4);
    // A tap on the overlay away from the rainbow button reaches nothing either.
    driver.Tap({10, 10});
    EXPECT_EQ(Data()->tutorialStep, 4);
    // The rainbow button does.
    TapUi(driver, MainUiChild("colorBlockBtn"));
    EXPECT_EQ(Data()->tutorialStep, 5);
}

TEST_F(TutorialTest, TheDemonstrationLoopsWithItsTimings) {
    Start();
    Tutorials* t = Tutorials::Current();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->animStep(), 1);
    auto* handImage = t->hand->transform()->Find("handArt")->GetComponent<Image>();
    const Vector2 S = t->startPos[0];
    const Vector2 E = t->endPos[0];
    auto hand = [&] { return t->hand->transform()->localPosition(); };
    auto ghost = [&] { return t->groupList[0]->transform(); };
    auto click = [&] {
        TrackEntry* e = t->handSpine->state().GetCurrent(0);
        return e && e->animationName == "click" && e->trackTime < 0.2f;
    };
    auto cellAlpha = [&] { return t->blocks[0]->color.a; };
    for (int loop = 0; loop < 2; ++loop) {
        SCOPED_TRACE("loop " + std::to_string(loop));
        // The hand clicks on the piece's slot while it fades in over 0.8 s.
        EXPECT_TRUE(click());
        EXPECT_NEAR(hand().x, S.x, 1e-3);
        EXPECT_NEAR(cellAlpha(), 150.0f / 255.0f, 1e-3);
        driver.Seconds(0.4f);
        EXPECT_GT(handImage->color.a, 0.2f);
        EXPECT_LT(handImage->color.a, 0.9f);
        driver.Seconds(0.55f);  // 0.95 s: faded in, the click done, the glide's 0.2 s delay
        EXPECT_NEAR(handImage->color.a, 1.0f, 1e-3);
        EXPECT_NEAR(hand().x, S.x, 1e-3);
        EXPECT_NEAR(ghost()->localScale().x, 2.1f, 1e-3);
        driver.Seconds(0.7f);  // 1.65 s: halfway through the 1.3 s glide
        EXPECT_GT(hand().x, S.x + 1);
        EXPECT_LT(hand().x, E.x - 58 - 1);
        driver.Seconds(0.7f);  // 2.35 s: the glide is over; hand and ghost cells fade out
        EXPECT_NEAR(hand().x, E.x - 58, 1e-2);
        EXPECT_NEAR(hand().y, E.y, 1e-2);
        EXPECT_NEAR(ghost()->localPosition().x, E.x - 62, 1e-2);
        EXPECT_NEAR(ghost()->localPosition().y, E.y + 10, 1e-2);
        driver.Seconds(0.5f);  // 2.85 s
        EXPECT_GT(handImage->color.a, 0.05f);
        EXPECT_LT(handImage->color.a, 0.9f);
        EXPECT_LT(cellAlpha(), 150.0f / 255.0f);
        // 3.1 s: the hand is gone and the demonstration starts again from the slot.
        ASSERT_TRUE(driver.RunUntil(click, 30));
        EXPECT_LT(handImage->color.a, 0.05f);
    }
}

TEST_F(TutorialTest, ReplayAfterDeletingThePlayerDataStartsTheTutorialWithTheOverlay) {
    struct Case {
        const char* name;
        int stepBefore;
    };
    const Case cases[] = {{"finished tutorial", 7}, {"in the middle of the tutorial", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data()->tutorialStep = c.stepBefore;
        GameField* f = Start();
        if (PopupManager::Instance()->IsShowing()) CloseGuidePopup();
        Settle(f);
        ASSERT_EQ(Tutorials::Current() != nullptr, c.stepBefore <= 5);
        auto* confirm = PopupManager::Instance()->Show<DeleteUserDataPopup>();
        ASSERT_NE(confirm, nullptr);
        confirm->OnDeleteClick();
        driver.Frame();
        EXPECT_EQ(Data()->tutorialStep, 1);
        EXPECT_EQ(World::FindObjectsOfType<Tutorials>().size(), 1u);
        Tutorials* t = Tutorials::Current();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tipsTerm(), "guide_0");
        EXPECT_EQ(t->animStep(), 1);
        EXPECT_EQ(World::FindObjectsOfType<GuideAnimationPopup>().size(), 1u);
        // And the replayed tutorial plays: the first move advances it.
        CloseGuidePopup();
        Settle(f);
        EXPECT_EQ(f->mapBlockList.Count(), 6);  // the tutorial's first line
        Drag(f, TutorialPiece(f), 5);
        EXPECT_EQ(Data()->tutorialStep, 2);
        World::Reset();
        GameServices::Reset();
    }
}

TEST_F(TutorialTest, TheGuidePopupOpensFromTheSettingsAndItsButtonClosesIt) {
    Data()->tutorialStep = 7;
    GameField* f = Start();
    Settle(f);
    EXPECT_TRUE(World::FindObjectsOfType<GuideAnimationPopup>().empty());
    auto* settings = PopupManager::Instance()->Show<SettingPopup>();
    ASSERT_NE(settings, nullptr);
    driver.Frame();
    settings->OnGuide();
    driver.Seconds(1.0f);
    CloseGuidePopup();
    EXPECT_TRUE(settings->gameObject()->activeSelf());  // back to the settings
}
