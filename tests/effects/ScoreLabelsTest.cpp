// The floating scores of a step whose groups are scored at the same place one after the other, and the new-record
// celebration, in the real game scene with the piece dropped by the pointer: no label covers
// another, the score, the new-record word and effect, the trophy or the day's button; a record is celebrated
// only when it beats one (not the tutorial's points, not a first game's first points).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/BlockScoreCount.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"

using namespace engine;
using C = ColorType;

namespace {

struct Box {
    std::string what;
    Rect r;
};

bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// A rectangle in the space of the labels' parent, from an element's world corners.
Rect InSpace(Transform* t, Transform* space) {
    auto* rt = ComponentAs<RectTransform>(t);
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& w : c) {
        const Vector3 p = space->InverseTransformPoint(w);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class ScoreLabelsTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    // Column 5 hangs two Reds under row 1, with a Blue beside the first; the 3-tall piece Red,
    // Blue, Blue dropped into column 5 completes the Reds (removed first), its Blues float up
    // beside that Blue and are removed next: the second group's label cell is the first's.
    GameField* Start(int bestScore, int tutorialStep) {
        GameData* d = Fresh(bestScore, tutorialStep);
        const C row[9] = {C::Green, C::Purple, C::Green, C::Purple, C::Green, C::Yellow, C::Purple, C::Green, C::Purple};
        for (int c = 1; c <= 9; ++c) d->mapBlockList.push_back({1, c, row[c - 1], C::None});
        d->mapBlockList.push_back({2, 5, C::Red, C::None});
        d->mapBlockList.push_back({3, 5, C::Red, C::None});
        d->mapBlockList.push_back({2, 6, C::Blue, C::None});
        d->blockGroupList = {{0, 4, {C::Red, C::Blue, C::Blue}}, {1, 1, {C::Green}}, {2, 1, {C::Purple}}};
        return Load();
    }
    // Column 9 hangs two Reds from row 1: a Red dropped there removes them, and the group's label
    // stands at the board's top right corner, just under the day's button.
    GameField* StartInTheCorner() {
        GameData* d = Fresh(1000, 7);
        const C row[8] = {C::Green, C::Purple, C::Green, C::Purple, C::Green, C::Yellow, C::Purple, C::Green};
        for (int c = 1; c <= 8; ++c) d->mapBlockList.push_back({1, c, row[c - 1], C::None});
        d->mapBlockList.push_back({1, 9, C::Red, C::None});
        d->mapBlockList.push_back({2, 9, C::Red, C::None});
        d->blockGroupList = {{0, 1, {C::Red}}, {1, 1, {C::Green}}, {2, 1, {C::Purple}}};
        return Load();
    }
    GameData* Fresh(int bestScore, int tutorialStep) {
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = tutorialStep;
        d->round = 1;
        d->colorIndex = 1;
        d->totalStep = 0;
        d->score = 0;
        d->bestScore = bestScore;
        d->isShowBestAnim = false;
        d->mapBlockList.clear();
        return d;
    }
    GameField* Load() {
        SceneManager::LoadScene(1);
        driver.Frames(2);
        GameField* f = GameField::inst.get();
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 20000));
        }
        return f;
    }
    void DropThePiece(GameField* f, int column = 5) {
        BlockGroup* g = nullptr;
        for (BlockGroup* p : f->_cubeGroups)
            if (Exists(p) && p->index == 0) g = p;
        ASSERT_NE(g, nullptr);
        const Vector3 at = DemoPlayer::DropPoint(f, 1, column);
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(at);
        driver.Frame();
        driver.ReleaseWorld(at);
        driver.Frame();
    }
    // The labels on screen and what they must leave free, as drawn.
    std::vector<Box> Labels() {
        std::vector<Box> out;
        Transform* space = MainUI::inst->scoreContent->transform();
        for (Transform* c : space->children()) {
            auto* l = c->gameObject()->GetComponent<BlockScoreCount>();
            if (!l || !c->gameObject()->activeSelf()) continue;
            const Vector3 p = c->localPosition();
            const float w = l->score->preferredWidth(), h = static_cast<float>(l->score->fontSize);
            out.push_back({l->score->text, {p.x - w / 2, p.y - h / 2, w, h}});
        }
        return out;
    }
    std::vector<Box> Others() {
        std::vector<Box> out;
        Transform* space = MainUI::inst->scoreContent->transform();
        MainUI* ui = MainUI::inst.get();
        auto add = [&](const char* what, GameObject* go) {
            if (go && go->activeInHierarchy()) out.push_back({what, InSpace(go->transform(), space)});
        };
        add("the new-record word", ui->newRecordTip.get());
        add("the new-record effect", ui->newRecordSpine->gameObject());
        add("the trophy button", ui->rankBtn.get());
        add("the day's button", ui->dailyBtn.get());
        add("the score", ui->score->gameObject());
        return out;
    }

    Driver driver;
};

TEST_F(ScoreLabelsTest, LabelsOfOneStepCoverNothing) {
    GameField* f = Start(5, 7);  // a best score the step beats: its record is celebrated
    ASSERT_NE(f, nullptr);
    DropThePiece(f);
    bool seen = false, celebrated = false;
    for (int i = 0; i < 240; ++i) {
        driver.Frame();
        celebrated = celebrated || MainUI::inst->newRecordSpine->gameObject()->activeInHierarchy();
        const auto labels = Labels();
        if (labels.size() < 2) continue;
        seen = true;
        const auto others = Others();
        for (size_t a = 0; a < labels.size(); ++a) {
            for (size_t b = a + 1; b < labels.size(); ++b)
                EXPECT_FALSE(Overlaps(labels[a].r, labels[b].r))
                    << labels[a].what << " and " << labels[b].what << " at frame " << i;
            for (const auto& o : others) EXPECT_FALSE(Overlaps(labels[a].r, o.r)) << labels[a].what << " on " << o.what;
        }
    }
    EXPECT_TRUE(seen) << "two groups' labels on screen together";
    EXPECT_EQ(f->maxCombo, 2);
    EXPECT_TRUE(celebrated);
}

TEST_F(ScoreLabelsTest, ALabelAtTheTopCornerLeavesTheDaysButtonFree) {
    GameField* f = StartInTheCorner();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(MainUI::inst->dailyBtn->activeInHierarchy());
    DropThePiece(f, 9);
    bool seen = false;
    for (int i = 0; i < 240; ++i) {
        driver.Frame();
        const auto labels = Labels();
        seen = seen || !labels.empty();
        for (const auto& l : labels)
            for (const auto& o : Others()) EXPECT_FALSE(Overlaps(l.r, o.r)) << l.what << " on " << o.what << " at frame " << i;
    }
    EXPECT_TRUE(seen) << "the group's label was shown";
    EXPECT_GT(f->score, 0);
}

struct RecordCase {
    const char* what;
    int bestScore;
    bool celebrated;
};

TEST_F(ScoreLabelsTest, ARecordIsCelebratedOnlyWhenItBeatsOne) {
    const RecordCase cases[] = {
        {"a best score of 5 beaten", 5, true},
        {"a first game's first points", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameField* f = Start(c.bestScore, 7);
        ASSERT_NE(f, nullptr);
        DropThePiece(f);
        bool celebrated = false;
        for (int i = 0; i < 240; ++i) {
            driver.Frame();
            celebrated = celebrated || MainUI::inst->newRecordSpine->gameObject()->activeInHierarchy() ||
                         MainUI::inst->newRecordTip->activeInHierarchy();
        }
        EXPECT_EQ(celebrated, c.celebrated);
        EXPECT_GT(GameDataManager::Instance()->data->bestScore, c.bestScore) << "the best score is kept all the same";
        World::Reset();
        GameServices::Reset();
    }
}

// A new player's tutorial, played through its moves: its points are no record to celebrate.
TEST_F(ScoreLabelsTest, TheTutorialsPointsAreNoRecord) {
    SceneManager::LoadScene(1);
    driver.Frames(2);
    GameField* f = GameField::inst.get();
    ASSERT_NE(f, nullptr);
    ASSERT_LE(f->Data()->tutorialStep, 5);
    auto* player = GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    player->thinkTime = 0;
    bool celebrated = false;
    for (int i = 0; i < 3000 && f->Data()->tutorialStep <= 3; ++i) {
        driver.Frame();
        celebrated = celebrated || MainUI::inst->newRecordSpine->gameObject()->activeInHierarchy() ||
                     MainUI::inst->newRecordTip->activeInHierarchy();
    }
    EXPECT_GT(f->score, 0) << "the tutorial's moves scored";
    EXPECT_FALSE(celebrated);
}

}  // namespace
