#pragma once
// A board scene driven frame by frame, with its own record and observed hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game_ui/BlockGroup.h"
#include "record/GameData.h"

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        field = BoardScene::Build();
        record = std::make_shared<GameData>();
        record->tutorialStep = 7;
        field->SetRecord(record);
        field->hooks.playSound = [this](const std::string& k) { sounds.push_back(k); };
        field->SetColorSet(1);  // Blue, Red, Yellow
        driver.Frame();
    }
    void TearDown() override { engine::World::Reset(); }

    Block* Put(int row, int column, ColorType c, ColorType second = ColorType::None) {
        return field->PlaceCell({row, column}, c, second);
    }
    BlockGroup* Offer(int slot, int id, std::vector<ColorType> colours) {
        return field->AddOfferedPiece(slot, id, false, colours);
    }
    engine::Vector2 Screen(engine::Vector3 world) { return field->MainCamera()->WorldToScreenPoint(world).xy(); }
    // Presses the piece and drags the pointer to world x (over the board); one drag frame.
    void Hold(BlockGroup* g, float x, float y = 1.0f) {
        driver.PointerDown(Screen(g->transform()->position()));
        driver.Frame();
        driver.PointerMove(Screen({x, y, 0}));
        driver.Frame();
    }
    // Drags to (x, y) for one frame (the last drag frame decides), then releases there.
    void Release(float x, float y = 1.0f) {
        driver.PointerMove(Screen({x, y, 0}));
        driver.Frame();
        driver.PointerUp(Screen({x, y, 0}));
        driver.Frame();
    }
    void Settle() {
        ASSERT_TRUE(driver.RunUntil([this] { return !field->isMoving || !field->openPopups.empty(); }, 20000));
        driver.Seconds(0.5f);
    }
    bool InOffer(BlockGroup* g) const {
        return std::find(field->_cubeGroups.begin(), field->_cubeGroups.end(), g) != field->_cubeGroups.end();
    }

    engine::Driver driver;
    GameField* field = nullptr;
    std::shared_ptr<GameData> record;
    std::vector<std::string> sounds;
};
