#pragma once
// Playing a piece without dragging it. One offered piece at a time is picked (it lifts and its
// landing preview shows over a column), moved from column to column and dropped, or put back:
//
//   taps:  tap a piece to pick it; tap a column of the board to move it there; tap that column
//          again (or the piece) to drop it; a tap anywhere else puts it back. Dragging works
//          beside this as before.
//   keys:  1, 2, 3 pick the piece of that slot; while none is held, left and right move the ring
//          along the offered pieces and Return or Space picks the one in it; once one is held,
//          left and right move it across the columns, Return or Space drops it, Escape puts it
//          back. R refreshes the offer, B uses the rainbow prop (their buttons are pressed). A
//          gamepad's d-pad, A, B, X and Y are the same keys.
//
// While a popup is open the keys belong to the popup's controls (the focus ring); with switch
// control on, the switch scan takes them (SwitchScan).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include "engine/ui/Selectable.h"
#include "game_ui/BlockGroup.h"

class GameField;

class PiecePicker : public engine::Component {
public:
    inline static engine::Ptr<PiecePicker> inst;

    // The piece picked now (held without a drag), or none.
    BlockGroup* held() const;
    // Its column as the board's putColumn counts it.
    int column() const { return column_; }
    // Picks `g` (any other picked piece goes home first) under the column nearest its slot, or
    // under `column` when one is given; false when the piece cannot be picked now (the board
    // moves, a popup or an advert covers the game, a tutorial keeps it).
    bool Pick(BlockGroup* g, int column = 0);
    void MoveTo(int column);
    void Step(int delta);
    // Drops the picked piece where it is aimed; false when it does not fit there (it stays).
    bool Drop();
    void PutBack();

    // The offered pieces a player could pick now, left to right.
    std::vector<BlockGroup*> Pickable() const;
    bool CanPick(const BlockGroup* g) const;
    // The piece the key ring is on while none is held (-1: none), by offer slot.
    int ringSlot() const { return ringSlot_; }
    // The screen rectangle of a piece as it is drawn now (pixels, origin bottom left).
    static engine::Rect ScreenRectOf(const BlockGroup* g);
    // The board column (1..9) under a screen point, or 0 off the board.
    static int BoardColumnAt(GameField* f, engine::Vector2 screen);
    // The button of the main screen named `name` ("refreshBtn", "refreshVideoBtn",
    // "colorBlockBtn"), or none.
    static engine::Button* MainScreenButton(const char* name);

    // A press on a piece's collider (before it starts a drag), and its release: true when the
    // release ends a tap that this picker handled (the piece was picked or dropped).
    void NotePress(BlockGroup* g);
    bool TapReleased(BlockGroup* g);

    // The keys of the game board (run before the focus ring reads its keys).
    void ReadKeys();
    // The game's keys of a frame, before the focus ring's: D says the board in words, then the
    // switch scan or the picker reads theirs. Nothing while no picker is up.
    static void BeforeKeys();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ShowRing();
    engine::Ptr<BlockGroup> held_;
    int column_ = 0;
    int ringSlot_ = -1;
    // The press on a piece: which, where (screen), whether it was the picked one, and the frame.
    engine::Ptr<BlockGroup> pressed_;
    engine::Vector2 pressAt_{};
    bool pressedWasHeld_ = false;
    int pressFrame_ = -1;
};
