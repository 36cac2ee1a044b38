// The landing preview of a held piece in the real game scene, dragged with the pointer: the lit
// columns and the marked stop cells are where the drop then really goes, a piece that does not
// fit says so, and a piece pulled past the board's edge rises in the columns it is shown in.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Block.h"
#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/LandingPreview.h"
#include "record/GameDataManager.h"
#include "support/GameStart.h"

using namespace engine;

namespace {

class LandingPreviewTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    GameField* Start(int seed) {
        Random::InitState(seed);
        Data()->tutorialStep = 7;
        Data()->round = 1;
        field = StartGameScene(driver);
        if (field) {
            preview = field->GetComponent<LandingPreview>();
            EXPECT_NE(preview, nullptr) << "the game scene's board shows landing previews";
        }
        gameHooks.playSound = [this](const std::string& key) { sounds.push_back(key); };
        return field;
    }
    void Settle() { ASSERT_TRUE(SettleBoard(driver, field)); }
    BlockGroup* AnyPiece() {
        for (BlockGroup* g : field->_cubeGroups)
            if (Exists(g)) return g;
        return nullptr;
    }
    // Press on the piece and hold it at `at` (world point) for a frame.
    void Hold(BlockGroup* g, Vector3 at) {
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(at);
        driver.Frame();
    }
    void Release(Vector3 at) {
        driver.ReleaseWorld(at);
        driver.Frame();
    }
    int ShownMarkers() const {
        int n = 0;
        for (auto& m : preview->markers)
            if (m && m->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
    static std::vector<BoardPos> Sorted(std::vector<BoardPos> v) {
        std::sort(v.begin(), v.end(),
                  [](BoardPos a, BoardPos b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
        return v;
    }
    // Where the dropped cells were put, in board places.
    std::vector<BoardPos> Dropped() const {
        std::vector<BoardPos> out;
        for (Block* b : field->putBlockGroup) out.push_back(b->blockLocation);
        return out;
    }

    Driver driver;
    GameField* field = nullptr;
    LandingPreview* preview = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(LandingPreviewTest, TheMarkedCellsAreWhereTheDropLands) {
    ASSERT_NE(Start(3), nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->shown) << "nothing is held";
    // Nine drops over the columns from left to right, each into a column that fits the piece.
    int checked = 0;
    for (int attempt = 0; attempt < 9 && checked < 6; ++attempt) {
        BlockGroup* g = AnyPiece();
        ASSERT_NE(g, nullptr);
        const int W = g->Width();
        const int lo = W == 3 ? 2 : 1, hi = W == 3 ? 8 : 10 - W;
        const int column = std::clamp(1 + attempt, lo, hi);
        const Vector3 at = DemoPlayer::DropPoint(field, W, column);
        Hold(g, at);
        ASSERT_TRUE(preview->shown);
        EXPECT_EQ(preview->width, W);
        EXPECT_EQ(preview->leftColumn, W == 3 ? column - 1 : column);
        EXPECT_EQ(preview->fits, g->canPut);
        ASSERT_TRUE(preview->columns && preview->columns->gameObject()->activeInHierarchy());
        // The lit columns span exactly the piece's columns, over the whole board.
        const float midX = (GameField::LocalX(preview->leftColumn) + GameField::LocalX(preview->leftColumn + W - 1)) * 0.5f;
        EXPECT_NEAR(preview->columns->transform()->localPosition().x, midX, 1e-4f);
        EXPECT_NEAR(preview->columns->size.x, 0.74f * static_cast<float>(W), 1e-4f);
        EXPECT_NEAR(preview->columns->size.y, 0.74f * 10, 1e-4f);
        if (!preview->fits) {
            Release(at);
            Settle();
            continue;
        }
        const std::vector<BoardPos> marked = preview->cells;
        EXPECT_EQ(ShownMarkers(), static_cast<int>(marked.size()));
        for (size_t i = 0; i < marked.size(); ++i)
            EXPECT_NEAR(preview->markers[i]->transform()->localPosition().y, GameField::LocalY(marked[i].row), 1e-4f);
        Release(at);
        EXPECT_EQ(Sorted(Dropped()), Sorted(marked)) << "drop " << attempt << " at column " << column;
        EXPECT_FALSE(preview->shown) << "let go: the preview is gone";
        EXPECT_EQ(ShownMarkers(), 0);
        ++checked;
        Settle();
    }
    EXPECT_GE(checked, 3) << "enough drops fitted to compare";
}

// The marks look like the held piece's own cells: with their colour's symbol while symbols are
// shown, plain when they are switched off.
TEST_F(LandingPreviewTest, TheMarksShowTheSameCellsAsThePiece) {
    for (const bool symbols : {true, false}) {
        SCOPED_TRACE(symbols ? "symbols shown" : "symbols off");
        Data()->isShowSymbols = symbols;
        ASSERT_NE(Start(3), nullptr);
        BlockGroup* g = AnyPiece();
        ASSERT_NE(g, nullptr);
        const int W = g->Width();
        Hold(g, DemoPlayer::DropPoint(field, W, W == 3 ? 5 : 4));
        ASSERT_TRUE(preview->shown);
        ASSERT_TRUE(preview->fits);
        ASSERT_EQ(ShownMarkers(), static_cast<int>(g->cubes.size()));
        for (size_t i = 0; i < g->cubes.size(); ++i) {
            const std::string& mark = preview->markers[i]->sprite->texture;
            EXPECT_EQ(mark, g->cubes[i]->spRenderer->sprite->texture);
            EXPECT_EQ(mark.find("_symbol") != std::string::npos, symbols && !g->isColour) << mark;
        }
        Release(DemoPlayer::DropPoint(field, W, W == 3 ? 5 : 4));
        World::Reset();
        GameServices::Reset();
    }
}

TEST_F(LandingPreviewTest, APieceThatDoesNotFitLightsItsColumnsRedAndMarksNothing) {
    ASSERT_NE(Start(4), nullptr);
    // Column 5 filled to the bottom row (alternating colours, so nothing would clear).
    for (int r = 1; r <= 10; ++r)
        if (!field->CellAt({r, 5})) field->PlaceCell({r, 5}, r % 2 ? ColorType::Blue : ColorType::Green, ColorType::None);
    BlockGroup* g = AnyPiece();
    ASSERT_NE(g, nullptr);
    const int column = g->Width() == 2 ? 4 : 5;  // every width covers column 5 here
    const Vector3 at = DemoPlayer::DropPoint(field, g->Width(), column);
    Hold(g, at);
    ASSERT_TRUE(preview->shown);
    EXPECT_FALSE(preview->fits);
    EXPECT_FALSE(g->canPut);
    EXPECT_EQ(ShownMarkers(), 0);
    const Color lit = preview->columns->color;
    EXPECT_GT(lit.r, lit.g + 0.5f) << "red columns";
    for (Block* b : g->cubes) EXPECT_LT(b->spRenderer->color.g, 0.9f) << "the held cells are reddened";

    // Moved over free columns it fits again: white columns, marks, own colours.
    const int freeColumn = g->Width() == 3 ? 8 : 9 - (g->Width() - 1);
    Vector3 freeAt = DemoPlayer::DropPoint(field, g->Width(), freeColumn);
    driver.MoveWorld(freeAt);
    driver.Frame();
    if (g->canPut) {
        EXPECT_TRUE(preview->fits);
        EXPECT_GT(ShownMarkers(), 0);
        EXPECT_FLOAT_EQ(preview->columns->color.g, 1.0f);
        for (Block* b : g->cubes) EXPECT_FLOAT_EQ(b->spRenderer->color.g, 1.0f);
    }
    driver.MoveWorld(at);
    driver.Frame();
    const int steps = field->totalStep;
    Release(at);
    driver.Frames(2);
    EXPECT_EQ(field->totalStep, steps) << "not dropped";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "drop_fail"), 1);
    EXPECT_FALSE(preview->shown);
    for (Block* b : g->cubes) EXPECT_FLOAT_EQ(b->spRenderer->color.g, 1.0f) << "back home in its own colours";
}

TEST_F(LandingPreviewTest, PulledPastTheEdgeThePieceIsShownAndRisesInTheOuterColumns) {
    ASSERT_NE(Start(5), nullptr);
    for (int side = 0; side < 2; ++side) {
        BlockGroup* g = AnyPiece();
        ASSERT_NE(g, nullptr);
        const int W = g->Width();
        // Straight from the slot to beyond the board's edge, never over the inner columns.
        const Vector3 inner = DemoPlayer::DropPoint(field, W, side == 0 ? (W == 3 ? 2 : 1) : (W == 3 ? 8 : 10 - W));
        const Vector3 at{inner.x + (side == 0 ? -1.2f : 1.2f) * field->gameFieldScale, inner.y, 0};
        Hold(g, at);
        const int left = side == 0 ? 1 : 10 - W;
        ASSERT_TRUE(preview->shown) << "side " << side;
        EXPECT_EQ(preview->leftColumn, left);
        if (!g->canPut) {
            Release(at);
            Settle();
            continue;
        }
        Release(at);
        ASSERT_FALSE(field->putBlockGroup.empty());
        for (Block* b : field->putBlockGroup) {
            EXPECT_GE(b->blockLocation.column, left);
            EXPECT_LE(b->blockLocation.column, left + W - 1);
            EXPECT_NEAR(b->transform()->localPosition().x, GameField::LocalX(b->blockLocation.column), 1e-3f)
                << "the cell rises in its own column";
        }
        Settle();
    }
}

}  // namespace
