/*
 * Loads the game scene, waits for its board to come to rest and checks that the screen shows what
 * the rules hold. StartGameScene hands the board to SettleBoard, which runs frames until it is
 * idle and only then calls ScreenAgainstRules. That comparison collects its differences into one
 * string, so a single failure can report several at once.
 */
#include "GameStart.h"

#include <gtest/gtest.h>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/SceneIndex.h"

std::string ScreenAgainstRules(const GameField* f) {
    std::string out;
    auto where = [](BoardPos p) { return "(" + std::to_string(p.row) + "," + std::to_string(p.column) + ")"; };
    f->mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        const rules::Cell* c = f->Rules().CellAt(k);
        if (!c)
            out += "a cell on screen at " + where(k) + " that the rules do not hold; ";
        else if (!b || b->blockColor != c->color || b->secondColor != c->second || !(b->blockLocation == k))
            out += "the cell on screen at " + where(k) + " is not the rules' cell; ";
    });
    // The pass above finds extra or differing cells; this one finds cells the rules hold but the
    // screen lacks.
    f->Rules().grid().ForEach([&](BoardPos k, const rules::Cell&) {
        if (!f->mapBlockList.ContainsKey(k)) out += "the rules' cell at " + where(k) + " is not on screen; ";
    });
    const auto offer = f->Rules().offer();
    if (offer.size() != f->_cubeGroups.size()) {
        out +=
            "the screen offers " + std::to_string(f->_cubeGroups.size()) + " pieces, the rules " + std::to_string(offer.size());
        // With unequal counts the loop below could index past the end of _cubeGroups, so the
        // comparison stops here.
        return out;
    }
    for (size_t i = 0; i < offer.size(); ++i) {
        BlockGroup* g = f->_cubeGroups[i];
        // A null piece or a differing number of cubes makes this false, which keeps the colour
        // loop from running at all.
        bool same = g && g->index == offer[i].slot && g->ShapeId() == offer[i].id && g->isColour == offer[i].rainbow &&
                    g->cubes.size() == offer[i].colours.size();
        for (size_t k = 0; same && k < g->cubes.size(); ++k) same = g->cubes[k]->blockColor == offer[i].colours[k];
        if (!same) out += "the offered piece " + std::to_string(i) + " on screen is not the rules' one; ";
    }
    return out;
}

bool SettleBoard(engine::Driver& driver, GameField* field, int maxFrames) {
    if (!field || !driver.RunUntil([field] { return DemoPlayer::BoardIdle(field); }, maxFrames)) return false;
    const std::string differs = ScreenAgainstRules(field);
    // A mismatch fails the test yet still returns true; false means no board or a timeout.
    EXPECT_TRUE(differs.empty()) << differs;
    return true;
}

GameField* StartGameScene(engine::Driver& driver) {
    engine::SceneManager::LoadScene(static_cast<int>(SceneIndex::Game));
    driver.Frames(2);
    GameField* field = GameField::inst.get();
    if (!field) {
        ADD_FAILURE() << "the game scene made no board";
        return nullptr;
    }
    if (!SettleBoard(driver, field)) {
        ADD_FAILURE() << "the board did not come to rest";
        return nullptr;
    }
    return field;
}
