#pragma once
// The rules of Tumblestack as a model of plain values: no engine, no drawing, no time. One Game is
// one game in play: the board (cells with a colour and a second colour, in the board's own order),
// the offer, the colour set, the score and combo counters, the prop counters, the tutorial step and
// the game's own random source. The game screen, the simulator, the demo player and a replay all
// play a game through it.
//
// A game is fully described by the rules version, its seed, its colour set (drawn from the seed
// unless given) and the actions played on it in order (Action: a drop of a slot into a column, a
// refresh, the rainbow prop, a revival by video or by diamonds, a restart); Play applies one and
// says what happened as a list of events (Events.h). The same description always gives the same
// game, whatever plays it and however fast.
//
//   rules::Game game;                          // the shipped tables (Tables::Defaults())
//   rules::Events ev;
//   game.Start({.seed = 42}, ev);              // colour set, first offer, two start lines
//   if (game.Land(0, 4).error == rules::Error::None)
//       game.Play(rules::Action::Drop(0, 4), ev);   // the whole step: ev says what happened
//
// Bad input (a slot without a piece, a column off the board, a piece id outside the catalogue, an
// action while the screen still plays the last one, a damaged saved game) is answered with an
// Error and changes nothing.
//
// Rules versions: 1 colours new lines cell by cell from the left (the game's first rules, kept so
// that games recorded with them can be played again); 2 (kRulesVersion) chooses a new line's
// colours by a search over the whole line, so that it never completes a group of three where any
// colouring would avoid it.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/BoardPos.h"
#include "board/SlotMap.h"
#include "board/rules/Events.h"
#include "board/rules/Random.h"
#include "board/rules/Tables.h"
#include "record/ColorType.h"

namespace rules {

inline constexpr int kRows = Board::kRows;        // rows 1..10, row 1 at the top
inline constexpr int kColumns = Board::kColumns;  // columns 1..9, from the left
inline constexpr int kSlots = 3;                  // offer slots 0, 1, 2
inline constexpr int kColourSets = 7;
inline constexpr int kRevivalRows = 3;  // a revival clears the bottom three rows
inline constexpr int kMaxPieceCells = kRows * kMaxPieceWidth;
inline constexpr int kTutorialColourSet = 3;
inline constexpr int kTutorialDone = 7;  // a tutorial step of 7 or more: the tutorial is over
// Scores stop here instead of wrapping round (thousands of times a long game's score).
inline constexpr int kMaxScore = 1'000'000'000;

inline constexpr int kGreedyLines = 1;
inline constexpr int kSearchedLines = 2;
inline constexpr int kRulesVersion = kSearchedLines;

// The seven colour sets (sets 1 and 6 are the same, so that set comes twice as often).
const std::array<ColorType, 3>& ColourSet(int index);

enum class Error : std::uint8_t {
    None,
    NoPieceInSlot,   // the slot is empty (or not 0..2)
    ColumnOffBoard,  // the piece would stand outside columns 1..9
    NoRoom,          // a column of the piece has fewer free rows than it needs
    TutorialColumn,  // the tutorial asks for another column
    StepUnderWay,    // the screen still plays the last action back
    GameLost,        // the game is lost: only a revival or a restart
    NotLost,         // a revival while the game is not lost
    NoRevivalLeft,   // a revival after the last one
    BarNotFull,      // the rainbow prop before the bar is full
    NoOfferedPiece,  // the rainbow prop with an empty offer
    NoRainbowShape,  // the rainbow shapes' weights fall short of the draw
    UnknownShape,    // a piece id outside the catalogue
    BadColours,      // a piece's colours do not fit its shape or are not colours of a piece
    BadCell,         // a cell off the board, two in one place, or a colour that is not one
    BadSlot,         // a saved piece in no slot 0..2, or two in one slot
    BadColourSet,    // a colour set outside 0..6
    BadVersion,      // a rules version this model does not play
    BadRandomState,  // a saved random state that cannot be a generator's
    BadCounters,     // a negative or impossible counter in a saved game
    BadAction,       // an action kind this model does not know
};
// A short English description of an error ("the slot is empty").
const char* ErrorText(Error e);

enum class ActionKind : std::uint8_t { Drop, Refresh, Rainbow, ReviveByVideo, ReviveByDiamonds, Restart };

struct Action {
    ActionKind kind = ActionKind::Drop;
    int slot = 0;    // Drop: the offer slot, 0..2
    int column = 0;  // Drop: the board column of the piece's leftmost cells, 1..10 - width

    static Action Drop(int slot, int column) { return {ActionKind::Drop, slot, column}; }
    static Action Refresh() { return {ActionKind::Refresh}; }
    static Action Rainbow() { return {ActionKind::Rainbow}; }
    static Action ReviveByVideo() { return {ActionKind::ReviveByVideo}; }
    static Action ReviveByDiamonds() { return {ActionKind::ReviveByDiamonds}; }
    static Action Restart() { return {ActionKind::Restart}; }
    bool operator==(const Action&) const = default;
};

struct Cell {
    std::uint32_t id = 0;
    ColorType color = ColorType::Blue;
    ColorType second = ColorType::None;
    bool IsRainbow() const { return color == ColorType::Colour; }
};

// The board: cells by position, enumerated in the board's own order (see SlotMap), which decides
// the order in which loose groups rise and cells are matched.
using Grid = SlotMap<Cell>;

// An offered piece.
struct Piece {
    int slot = 0;
    bool rainbow = false;
    int id = 0;  // the shape's id, or for a rainbow piece its entry's index
    int rows = 1;
    int columns = 1;
    std::vector<ColorType> colours;  // its cells' colours in cell order (row by row from the top)
    std::vector<BoardPos> cells;     // its cells' (row, column) inside the piece, from 0
    // Rows each of its columns needs on the board, counted from its topmost cell down to the
    // piece's bottom.
    std::array<int, kMaxPieceWidth> needs{};
    int width() const { return columns; }
};

// Where a piece would land: error None when it fits; the cells in the piece's cell order (also
// given when it does not fit but stands on the board: rows past row 10 then show by how much).
struct Landing {
    Error error = Error::None;
    bool room = false;  // every column of the piece has the rows it needs (whatever the tutorial asks)
    int left = 0;       // the leftmost column
    int count = 0;
    std::array<BoardPos, kMaxPieceCells> cells{};
    bool fits() const { return error == Error::None; }
    std::span<const BoardPos> Cells() const { return {cells.data(), static_cast<size_t>(count)}; }
};

// The counters of the game in play.
struct Counters {
    int score = 0;
    int onceScore = 0;  // points of the last step
    int combo = 0;      // removing passes of the last step
    int maxCombo = 0;
    int destroyed = 0;  // cells removed or stripped in the last step
    int maxDestroyed = 0;
    int totalStep = 0;       // pieces dropped in this game
    int colourProgress = 0;  // the rainbow bar, 0..Tables::ProgressCap()
    int useRefreshTimes = 0;
    int useColourTimes = 0;
    int revivesLeft = 0;
    bool isRevival = false;
    bool operator==(const Counters&) const = default;
};

// How a game starts.
struct GameSetup {
    int version = kRulesVersion;
    std::uint64_t seed = 1;
    int colourSet = -1;  // -1: drawn from the seed
    // The player's tutorial progress: 1..5 starts (or starts again) the tutorial's game.
    int tutorialStep = kTutorialDone;
    int startLines = 0;  // 0: the game's own number (one in the tutorial, two otherwise)
};

// A game as it is saved between steps.
struct SavedCell {
    int row = 0;
    int column = 0;
    ColorType color = ColorType::Blue;
    ColorType second = ColorType::None;
    bool operator==(const SavedCell&) const = default;
};
struct SavedPiece {
    int slot = 0;
    int id = 0;                      // shape id, or rainbow entry index when colours[0] is Colour
    std::vector<ColorType> colours;  // in cell order; a first colour of Colour marks a rainbow piece
    bool operator==(const SavedPiece&) const = default;
};
struct Saved {
    int version = kRulesVersion;
    int colourSet = 0;
    int tutorialStep = kTutorialDone;
    std::vector<SavedCell> cells;  // in the board's order
    // The board's free places, most recently freed first (its order for the next new cells);
    // empty when unknown (the cells are then in a fresh order).
    std::vector<int> freeSlots;
    std::vector<SavedPiece> offer;  // in offer order
    Counters counters;              // combo, onceScore and destroyed describe the last step only
    bool lost = false;
    bool hasRandom = false;  // false: the random source is seeded afresh from `seed`
    Random::State random;
    std::uint64_t seed = 1;
    bool operator==(const Saved&) const = default;
};

class Game {
public:
    // Plays with the shipped tables, or with the given ones (they must outlive nothing: the game
    // keeps its own reference).
    Game();
    explicit Game(std::shared_ptr<const Tables> tables);

    // ---- a game's description ----
    // Starts a new game: its seed, colour set, first offer and start lines (events in `out`).
    Error Start(const GameSetup& setup, Events& out);
    // Plays one action; `out` is cleared first and holds what happened.
    Error Play(const Action& action, Events& out);

    // ---- what the screens ask ----
    // Whether the piece in `slot` fits with its leftmost cells in `column`, and where its cells
    // would land (also outside a drop: the drag, the preview, players, tests).
    Landing Land(int slot, int column) const;
    Landing Land(const Piece& piece, int column) const;
    // Whether any offered piece fits anywhere (false with an empty offer).
    bool AnyPieceFits() const;
    // The lowest occupied row of a column (0 when it is empty or off the board).
    int ColumnDepth(int column) const;

    const Grid& grid() const { return grid_; }
    const Cell* CellAt(BoardPos p) const { return grid_.Find(p); }
    std::span<const Piece> offer() const { return {offer_.data(), offer_.size()}; }
    const Piece* PieceInSlot(int slot) const;
    const Counters& counters() const { return counters_; }
    int colourSet() const { return colourSet_; }
    const std::array<ColorType, 3>& colours() const { return ColourSet(colourSet_); }
    int tutorialStep() const { return tutorialStep_; }
    bool lost() const { return lost_; }
    int version() const { return version_; }
    std::uint64_t seed() const { return random_.seed(); }
    const Random& random() const { return random_; }
    const Tables& tables() const { return *tables_; }
    bool barFull() const { return counters_.colourProgress >= tables_->ProgressCap(); }
    // Actions played since the game began (a drop's step number is its drop count, totalStep).
    int actions() const { return actions_; }

    // ---- the screen's playback ----
    // While on, each action holds the game busy until PlaybackDone: another action meanwhile is
    // refused with StepUnderWay. Headless players leave it off.
    void HoldForPlayback(bool on) { hold_ = on; }
    void PlaybackDone() { busy_ = false; }
    bool busy() const { return busy_; }

    // A game taken back where the offer holds pieces and none of them fits is lost, as the step
    // that led there would have found: true when the game is lost (now or before).
    bool LoseIfStuck();

    // ---- saving ----
    Saved Save() const;
    // Takes a saved game; on any fault of it an error, and nothing changed.
    Error Load(const Saved& saved);
    // Always takes the saved game, repaired where it is faulty: cells off the board, repeated or
    // of no colour are dropped, a second colour that cannot be one is cleared, a piece of an
    // unknown shape or slot is dropped, one with colours that do not fit gets the set's colours,
    // counters are held within their ranges. Returns the first fault found (None for a sound
    // game) and names every repair in `report`.
    Error LoadRepairing(const Saved& saved, std::string& report);

    // ---- setting up a position (tests, scenarios, a board editor; never part of a game) ----
    Error PutCell(BoardPos p, ColorType color, ColorType second = ColorType::None);
    void RemoveCell(BoardPos p);
    void ClearBoard();
    // Adds a piece to the offer (after the others) from a shape id or, with `rainbow`, a rainbow
    // entry; an ordinary piece takes the colours given.
    Error AddPiece(int slot, int id, bool rainbow, const std::vector<ColorType>& colours);
    void ClearOffer();
    Error SetColourSet(int index);
    void SetTutorialStep(int step) { tutorialStep_ = step; }
    void SetScore(int score);
    void SetColourProgress(int value);
    // Adds points as a removing pass would (score and the rainbow bar while it is not full).
    void AddPoints(int points);
    // Deals a new offer, adds a line at the top, clears the board, as the end of a step does
    // (events in `out`).
    void DealOffer(Events& out, int why = kDealt);
    void InsertLine(Events& out);
    void InsertTutorialLine(Events& out);
    // What follows every line: the game is lost when no offered piece fits (none offered counts
    // as none fitting), and the board settles.
    void FinishLine(Events& out);
    void SetVersion(int version) { version_ = version; }
    Random& random() { return random_; }

    // ---- helpers of the rules, public for tests ----
    // A colour of the set other than `colour` (uniformly; among all three if it is not in the set).
    ColorType OtherColour(ColorType colour);
    // A colour of the set that is none of `except` (uniformly among those left; among the whole
    // set when none is left).
    ColorType ColourExcept(std::span<const ColorType> except);
    // Up to two positions of cells of colour `colour` connected to `pos`.
    void SameColourNear(BoardPos pos, std::vector<BoardPos>& found, ColorType colour) const;
    // The size (up to `cap`) of the same-colour group (rainbow cells belong to every colour) that
    // a new line's cell in `column` would be part of with `colour`, given the line's cells chosen
    // so far (`line`: columns 1 .. line.size(); the line stands above row 1, before the shift).
    int NewCellGroupSize(std::span<const ColorType> line, int column, ColorType colour, int cap = 3) const;
    // Whether the last random line had to complete a group (no colouring of it avoided one).
    bool lastLineForced() const { return lastLineForced_; }

private:
    struct Pass;
    struct Placed {
        std::uint32_t id;
        BoardPos at;
    };

    bool Prepared(Error& e) const;
    Error Drop(int slot, int column, Events& out);
    Error Rainbow(Events& out);
    Error Revive(Events& out);
    void RemoveEveryCell(Events& out);
    void NewGame(int colourSet, int startLines, bool tutorialColours, Events& out);
    void StartLines(int lines, Events& out);
    void EndOfStep(Events& out);
    void Lose(Events& out);

    // A match pass over `cells` (ids and where they stand); the cells whose second colour took
    // over come back in `stripped`.
    void MatchPass(const std::vector<Placed>& cells, std::vector<Placed>& stripped, Events& out);
    // One float-up; the greatest distance, and the cells that were loose in `loose`.
    int FloatUp(std::vector<Placed>& loose, Events& out);
    // Match passes and float-ups from the cells of a drop until nothing moves.
    void Cascade(std::vector<Placed> cells, Events& out);
    void Score(int points, Events& out);

    void BuildPiece(Piece& p, int rows, int columns, const std::vector<std::uint8_t>& mask) const;
    void Deal(Events& out, int why);
    void EmitOffer(Events& out, int why);
    void EmitPiece(Events& out, const Piece& p);
    std::array<ColorType, kColumns> LineColoursGreedy();
    std::array<ColorType, kColumns> LineColoursSearched();
    void AddLine(const std::array<ColorType, kColumns>& colours, const std::array<ColorType, kColumns>& seconds, int kind,
                 Events& out);
    void AddTutorialStartLine(int index, Events& out);
    std::uint32_t NewCellId() { return nextId_++; }
    Error Check(const Saved& saved, std::string* report, Saved* repaired) const;
    void Take(const Saved& saved);
    Event& Emit(Events& out, EventKind kind) const;
    void EmitCell(Events& out, const CellChange& c) const;
    void AdvanceTutorial(int to, Events& out);
    void SetProgress(int value, Events& out);

    std::shared_ptr<const Tables> tables_;
    Grid grid_;
    std::vector<Piece> offer_;
    Counters counters_;
    Random random_;
    int colourSet_ = 0;
    int tutorialStep_ = kTutorialDone;
    int version_ = kRulesVersion;
    bool lost_ = false;
    bool hold_ = false;
    bool busy_ = false;
    int actions_ = 0;
    std::uint32_t nextId_ = 1;
    // The lowest occupied row of each column (1..kColumns), kept until the board changes.
    const std::array<int, kColumns + 2>& Depths() const;
    mutable std::array<int, kColumns + 2> depths_{};
    mutable bool depthsDirty_ = true;
    // The step in play.
    std::vector<std::uint32_t> placed_;  // the dropped piece's cells still on the board
    int pass_ = 0;
    // Room the match passes reuse (nothing of a game's state).
    std::deque<std::vector<BoardPos>> passLists_;
    std::vector<Placed> passSame_;
    std::vector<std::uint32_t> passHandled_;
    bool lastLineForced_ = false;
};

}  // namespace rules
