#pragma once
// The game scene played as a player without a drag would: taps, keys and a gamepad's buttons go
// through SDL's event queue, at the places where the pieces, columns and buttons are drawn.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "economy/EconomyFixture.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/SdlInput.h"
#include "engine/audio/Audio.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Selectable.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/PiecePicker.h"
#include "support/SdlEvents.h"

struct AccessFixture : AppScreensFixture {
    void SetUp() override {
        AppScreensFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::SdlInput::InstallWindowlessPump();
        data().tutorialStep = 7;
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        AppScreensFixture::TearDown();
    }

    GameField* StartGame() {
        engine::SceneManager::LoadScene(1);
        d.Frames(3);
        Settle();
        return GameField::inst.get();
    }
    GameField* field() { return GameField::inst.get(); }
    PiecePicker* picker() { return PiecePicker::inst.get(); }
    // Frames until the board waits for the next move (or a popup is up).
    void Settle(int maxFrames = 2000) {
        d.RunUntil(
            [this] {
                GameField* f = field();
                return !f || DemoPlayer::BoardIdle(f) || VektaFramework::PopupManager::Instance()->IsShowing();
            },
            maxFrames);
        d.Frames(2);
    }
    BlockGroup* Slot(int slot) {
        GameField* f = field();
        if (!f) return nullptr;
        for (BlockGroup* g : f->_cubeGroups)
            if (engine::Exists(g) && g->index == slot) return g;
        return nullptr;
    }
    static engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
    // The screen point that centres a piece of width W on `column` (as putColumn counts it),
    // halfway down the board.
    engine::Vector2 ColumnPoint(int W, int column) {
        GameField* f = field();
        const int left = W == 3 ? column - 1 : column;
        const float x = GameField::LocalX(left) + static_cast<float>(W - 1) * GameField::kPitch * 0.5f;
        const engine::Vector3 w = f->gameCenter->TransformPoint({x, GameField::LocalY(5), 0});
        return f->MainCamera()->WorldToScreenPoint(w).xy();
    }
    void TapPiece(int slot) { sdltest::Tap(d, Centre(PiecePicker::ScreenRectOf(Slot(slot)))); }
    void TapColumn(int W, int column) { sdltest::Tap(d, ColumnPoint(W, column)); }
    void TapControl(engine::Selectable* s) {
        sdltest::Tap(d, Centre(engine::FocusRing::ScreenRect(static_cast<engine::RectTransform*>(s->transform()))));
    }
    int BoardCells() { return static_cast<int>(field()->mapBlockList.Entries().size()); }
    bool Played(const std::string& key, long long sinceFrame) {
        for (const auto& e : engine::Audio::history())
            if (e.key == key && e.frame >= sinceFrame) return true;
        return false;
    }
    // The first column (as putColumn counts it) where `g` fits, or 0.
    int FirstFit(BlockGroup* g) {
        std::vector<std::pair<int, int>> cells;
        for (int c = g->FirstColumn(); c <= g->LastColumn(); ++c)
            if (DemoPlayer::Landing(field(), g, c, cells)) return c;
        return 0;
    }
    // The button (or toggle) named `name` that is shown now, or none.
    static engine::Selectable* Control(const std::string& name) {
        for (engine::Selectable* s : engine::World::FindObjectsOfType<engine::Selectable>())
            if (s->gameObject()->name() == name && s->gameObject()->activeInHierarchy()) return s;
        return nullptr;
    }
};
