#pragma once
// Switch control: play with one switch. The game highlights, in turn, what can be chosen now and
// one press (Return or Space, a gamepad's A, or a tap anywhere on the screen) chooses the
// highlighted one:
//   on the board: each offered piece, then each button of the screen;
//   with a piece picked: each column it can be aimed at (the piece and its landing preview move
//   along), then "Put back"; choosing a column drops the piece there (where it does not fit,
//   the refusal sound plays and the scan goes on);
//   with a popup open: each of its controls.
// Each item stays highlighted for the player's scan time (0.5 to 3 s). On while the player
// record's switchControl is.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include "engine/ui/Selectable.h"
#include "game_ui/BlockGroup.h"

class SwitchScan : public engine::Component {
public:
    inline static engine::Ptr<SwitchScan> inst;

    // What one step of the scan highlights.
    struct Item {
        engine::Ptr<BlockGroup> piece;            // an offered piece
        engine::Ptr<engine::Selectable> control;  // a button (or other control) of the screen
        int column = 0;                           // a column for the picked piece
        bool operator==(const Item& o) const {
            return piece.get() == o.piece.get() && control.get() == o.control.get() && column == o.column;
        }
    };

    bool active() const;
    // The items of the scan now, in order, and the one highlighted (none while nothing can be chosen).
    std::vector<Item> Items() const;
    const Item* current() const;
    // Chooses the highlighted item (what a press of the switch does).
    void Choose();
    // The "Put back" button shown while a picked piece's columns are scanned.
    engine::Button* putBackButton() const { return putBack_.get(); }

    void ReadKeys();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Highlight();
    void EnsurePutBack();
    std::vector<Item> items_;
    size_t at_ = 0;
    float shownFor_ = 0;
    bool wasActive_ = false;
    engine::Ptr<engine::Button> putBack_;
};
