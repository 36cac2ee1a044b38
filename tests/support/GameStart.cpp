#include "GameStart.h"

#include <gtest/gtest.h>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/SceneIndex.h"

bool SettleBoard(engine::Driver& driver, GameField* field, int maxFrames) {
    return field && driver.RunUntil([field] { return DemoPlayer::BoardIdle(field); }, maxFrames);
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
