#pragma once
// What one action of a game did, in order, as data: the list the game screen plays back with its
// sprites, tweens, sounds and waits, and that a replay or a test reads. Events refer to cells by
// their id (a number the game gives every cell once, never reused within a game) and carry the
// cells and dealt pieces they concern as ranges of the lists beside them.
#include <cstdint>
#include <span>
#include <vector>

#include "board/BoardPos.h"
#include "record/ColorType.h"

namespace rules {

enum class EventKind : std::uint8_t {
    // A game began (a new game, a restart): `value` is its colour set, `step` the tutorial step.
    // Cells: those the board held before, removed.
    GameStarted,
    // The offer was renewed: `value` says why (kDealt, kRefreshed, kRevived); pieces: the new
    // offer in list order.
    OfferDealt,
    // A piece was dropped: `slot`, its leftmost `column`; cells: its cells in the piece's cell
    // order, each with where it lands (`to`). The board then waits while they rise.
    PieceDropped,
    // The tutorial went from `value` to `step` (a guided drop, the rainbow prop, the fixed line).
    TutorialAdvanced,
    // The rainbow bar now holds `value` points (it changes only by scored points while not full,
    // by the rainbow prop and by the tutorial).
    ColourProgress,
    // One group committed by the match pass `pass` (1 is the first pass of a step): cells: its
    // members in the order they were found (each gets its crush effect); the floating label
    // shows `points` at `at` in `colour` (the colour of the group's first cell).
    GroupFound,
    // The end of match pass `pass` that found something: the step's combo is now `combo`;
    // `value` is 1 when a group held a rainbow cell (the rainbow crush sound), 0 for the plain
    // crush sound, -1 for none (nothing was left to remove). Cells: the removal list in order (a rainbow cell of two groups
    // stands twice): each
    // with `outcome` and `count`, the step's removed cells after it. When a cell turned to its
    // second colour, the board waits 0.2 s and matches again.
    PassRemoved,
    // Points scored by a match pass (after its PassRemoved): `points`, the score now `value`.
    Scored,
    // The float-up: cells that rose (or, with a distance of 0, stayed), group by group, each with
    // `from`, `to` and `count` = its distance; then those pushed off by a cell rising into their
    // place (outcome kCrowded). `value` is the greatest distance: above 0 the board waits and
    // matches the loose cells again, at 0 the step ends.
    FloatUp,
    // The step ended: `combo` passes removed cells, `value` cells were removed (or stripped).
    StepEnded,
    // The board was emptied (the tutorial's second offer; cells: those removed).
    BoardCleared,
    // A line came in at the top: `value` is kRandomLine, kTutorialLine (the fixed line of step 6)
    // or kTutorialStartLine (a line of the tutorial's own start, its cells at their final rows;
    // nothing shifted). Cells: the new cells with their colours; for the first two kinds every
    // cell on the board moved one row down first. The board then waits 0.2 s.
    LineInserted,
    // The rainbow prop: the piece of `slot` (at `value` in the offer list) became the rainbow
    // piece of entry `step`; pieces: the new piece.
    PieceConverted,
    // A revival cleared the bottom rows; cells: those removed.
    RowsCleared,
    // The board waits for the player.
    Settled,
    // The game is lost: `value` revivals are left (0: the game is over).
    Lost,
};

// Why an offer was dealt.
inline constexpr int kDealt = 0, kRefreshed = 1, kRevived = 2;
// What kind of line came in.
inline constexpr int kRandomLine = 0, kTutorialLine = 1, kTutorialStartLine = 2;

enum class CellOutcome : std::uint8_t {
    None,
    Removed,   // the cell left the board
    Stripped,  // it lost its main colour; its second colour took over (`color` is the new one)
    Repeated,  // a rainbow cell listed a second time: nothing happened to it
    Crowded,   // another cell rose into its place and it left the board
};

struct Span {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct CellChange {
    std::uint32_t cell = 0;  // the cell's id
    BoardPos from;           // where it stood before (0, 0 for a new cell)
    BoardPos to;             // where it stands after (its place for a removed one)
    ColorType color = ColorType::None;
    ColorType second = ColorType::None;
    CellOutcome outcome = CellOutcome::None;
    int count = 0;
};

struct DealtPiece {
    int slot = 0;
    int id = 0;  // the shape's id, or for a rainbow piece its entry's index
    bool rainbow = false;
    Span colours;  // its cells' colours in cell order (Events::colours)
};

struct Event {
    EventKind kind{};
    int slot = -1;
    int column = 0;
    int pass = 0;
    int combo = 0;
    int points = 0;
    int value = 0;
    int step = 0;
    BoardPos at;
    ColorType colour = ColorType::None;
    Span cells;
    Span pieces;
};

// The events of one action, with the cells and pieces they refer to. Keep one and pass it to
// every action: its lists keep their room.
struct Events {
    std::vector<Event> list;
    std::vector<CellChange> cells;
    std::vector<DealtPiece> pieces;
    std::vector<ColorType> colours;

    void Clear() {
        list.clear();
        cells.clear();
        pieces.clear();
        colours.clear();
    }
    std::span<const CellChange> CellsOf(const Event& e) const { return {cells.data() + e.cells.first, e.cells.count}; }
    std::span<const DealtPiece> PiecesOf(const Event& e) const { return {pieces.data() + e.pieces.first, e.pieces.count}; }
    std::span<const ColorType> ColoursOf(const DealtPiece& p) const {
        return {colours.data() + p.colours.first, p.colours.count};
    }
    // The first event of this kind, or null.
    const Event* Find(EventKind kind) const {
        for (const Event& e : list)
            if (e.kind == kind) return &e;
        return nullptr;
    }
};

}  // namespace rules
