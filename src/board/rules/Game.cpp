// The game's actions, the offer and the order of a step. The match passes are in Match.cpp, the
// float-up in FloatUp.cpp, new lines in Lines.cpp, the colour correction of fresh pieces in
// Pieces.cpp and saving in Saved.cpp.
#include "board/rules/Game.h"

#include <algorithm>

#include "board/rules/Pieces.h"

namespace rules {

namespace {
constexpr ColorType kBlue = ColorType::Blue, kGreen = ColorType::Green, kPurple = ColorType::Purple, kRed = ColorType::Red,
                    kYellow = ColorType::Yellow;
// The order inside a set matters as well as its members: colour draws pick by position, so
// swapping two entries would give an existing seed a different game. Set 3 (green, purple, yellow)
// is kTutorialColourSet, the set that holds every colour the scripted tutorial offers in Deal use.
constexpr std::array<std::array<ColorType, 3>, kColourSets> kColourSetTable = {{
    {kBlue, kPurple, kYellow},
    {kBlue, kRed, kYellow},
    {kBlue, kGreen, kYellow},
    {kGreen, kPurple, kYellow},
    {kBlue, kGreen, kPurple},
    {kPurple, kRed, kYellow},
    {kBlue, kRed, kYellow},
}};

// The column the tutorial's guided drops ask for (the pick column: the middle one of a piece three
// wide), 0 for none.
int TutorialPick(int step) {
    switch (step) {
        case 1: return 5;
        case 2:
        case 5: return 4;
        case 3: return 6;
        // Step 4 lands here too: it is the step in which Rainbow converts a piece, and a drop made
        // during it may go to any column.
        default: return 0;
    }
}
}  // namespace

const std::array<ColorType, 3>& ColourSet(int index) {
    // An index out of range falls back to set 0, so the table is never read outside its bounds.
    return kColourSetTable[static_cast<size_t>(index >= 0 && index < kColourSets ? index : 0)];
}

const char* ErrorText(Error e) {
    switch (e) {
        case Error::None: return "no error";
        case Error::NoPieceInSlot: return "the slot holds no piece";
        case Error::ColumnOffBoard: return "the piece would stand outside the board's columns";
        case Error::NoRoom: return "a column of the piece has too few free rows";
        case Error::TutorialColumn: return "the tutorial asks for another column";
        case Error::StepUnderWay: return "the last action is still being shown";
        case Error::GameLost: return "the game is lost: only a revival or a restart";
        case Error::NotLost: return "a revival while the game is not lost";
        case Error::NoRevivalLeft: return "no revival is left";
        case Error::BarNotFull: return "the rainbow bar is not full";
        case Error::NoOfferedPiece: return "no piece is offered";
        case Error::NoRainbowShape: return "no rainbow shape could be drawn";
        case Error::UnknownShape: return "the piece id is not in the catalogue";
        case Error::BadColours: return "the piece's colours do not fit it";
        case Error::BadCell: return "a saved cell is off the board, repeated or of no colour";
        case Error::BadSlot: return "a saved piece stands in no slot 0..2 or shares one";
        case Error::BadColourSet: return "the colour set is not one of 0..6";
        case Error::BadVersion: return "the rules version is not one this game plays";
        case Error::BadRandomState: return "the saved random state is not a generator's";
        case Error::BadCounters: return "a saved counter is out of range";
        case Error::BadAction: return "the action is not one the game knows";
    }
    // Reached only by a value that is none of the enumerators, such as an integer cast to Error.
    return "unknown error";
}

// The deleter does nothing because the default tables are not owned by the pointer; it only gives
// them the same type as tables handed in by a caller.
Game::Game() : Game(std::shared_ptr<const Tables>(&Tables::Defaults(), [](const Tables*) {})) {}

Game::Game(std::shared_ptr<const Tables> tables) : tables_(std::move(tables)) {
    if (!tables_) tables_ = std::shared_ptr<const Tables>(&Tables::Defaults(), [](const Tables*) {});
    // Set here as well as in NewGame, so that a position built by hand without Start has its
    // revivals too.
    counters_.revivesLeft = tables_->reviveTimes;
    offer_.reserve(kSlots);
}

// ---- events ----

Event& Game::Emit(Events& out, EventKind kind) const {
    Event& e = out.list.emplace_back();
    e.kind = kind;
    e.cells.first = static_cast<std::uint32_t>(out.cells.size());
    e.pieces.first = static_cast<std::uint32_t>(out.pieces.size());
    return e;
}

void Game::EmitCell(Events& out, const CellChange& c) const {
    out.cells.push_back(c);
    out.list.back().cells.count += 1;
}

// The piece's colours go into a third shared array, and the DealtPiece keeps only their range. Its
// entry is counted on the last event, so that event must be the one the piece belongs to.
void Game::EmitPiece(Events& out, const Piece& p) {
    DealtPiece d;
    d.slot = p.slot;
    d.id = p.id;
    d.rainbow = p.rainbow;
    d.colours.first = static_cast<std::uint32_t>(out.colours.size());
    d.colours.count = static_cast<std::uint32_t>(p.colours.size());
    out.colours.insert(out.colours.end(), p.colours.begin(), p.colours.end());
    out.pieces.push_back(d);
    out.list.back().pieces.count += 1;
}

// The event carries the step being left in `value` and the one being entered in `step`, so it has
// to be filled before tutorialStep_ changes.
void Game::AdvanceTutorial(int to, Events& out) {
    Event& e = Emit(out, EventKind::TutorialAdvanced);
    e.value = tutorialStep_;
    e.step = to;
    tutorialStep_ = to;
}

// Tells the screen about the bar, but only when the clamped value differs from the present one.
// AddPoints and SetColourProgress change the same counter without an event.
void Game::SetProgress(int value, Events& out) {
    value = std::clamp(value, 0, tables_->ProgressCap());
    if (value == counters_.colourProgress) return;
    counters_.colourProgress = value;
    Emit(out, EventKind::ColourProgress).value = value;
}

// ---- queries ----

const Piece* Game::PieceInSlot(int slot) const {
    // Searched by slot number because the list closes up when a piece is dropped: after slot 0 is
    // played, slot 1 stands at index 0.
    for (const Piece& p : offer_)
        if (p.slot == slot) return &p;
    return nullptr;
}

int Game::ColumnDepth(int column) const {
    if (column < 1 || column > kColumns) return 0;
    return Depths()[static_cast<size_t>(column)];
}

// Rebuilt on demand from the whole grid. Any code that changes grid_ must set depthsDirty_, or
// Land and AnyPieceFits would go on judging the old board. Rows count from the top, so the
// greatest row number in a column is its depth, and gaps above that cell do not count as room.
const std::array<int, kColumns + 2>& Game::Depths() const {
    if (depthsDirty_) {
        depths_.fill(0);
        grid_.ForEach([&](BoardPos k, const Cell&) {
            if (k.column >= 1 && k.column <= kColumns)
                depths_[static_cast<size_t>(k.column)] = std::max(depths_[static_cast<size_t>(k.column)], k.row);
        });
        depthsDirty_ = false;
    }
    return depths_;
}

Landing Game::Land(int slot, int column) const {
    const Piece* p = PieceInSlot(slot);
    if (!p) {
        Landing l;
        l.error = Error::NoPieceInSlot;
        return l;
    }
    return Land(*p, column);
}

Landing Game::Land(const Piece& piece, int column) const {
    Landing l;
    l.left = column;
    const int W = piece.columns;
    // For a piece three wide the last column allowed is 7: at 8 its right edge would be 8 + 3 - 1
    // = 10, past column 9.
    if (W < 1 || W > kMaxPieceWidth || column < 1 || column + W - 1 > kColumns) {
        l.error = Error::ColumnOffBoard;
        return l;
    }
    // This also bounds the loop that fills l.cells, whose array has room for kMaxPieceCells
    // entries.
    if (piece.rows > kRows || static_cast<int>(piece.cells.size()) > kMaxPieceCells) {
        // Taller than the board: it can never stand on it.
        l.error = Error::NoRoom;
        return l;
    }
    const auto& lowest = Depths();
    l.room = true;
    // A column passes when the rows below its lowest cell cover what the piece needs there. With
    // depth 8 a column has 10 - 8 = 2 free rows, so a need of 2 fits and a need of 3 does not.
    for (int i = 0; i < W; ++i)
        if (kRows - lowest[static_cast<size_t>(column + i)] < piece.needs[static_cast<size_t>(i)]) l.room = false;
    // No return here: the cells are still worked out below, so a caller can show where the piece
    // would stand.
    if (!l.room) l.error = Error::NoRoom;
    const int required = TutorialPick(tutorialStep_);
    // The tutorial's refusal replaces NoRoom when both apply; `room` still tells whether the rows
    // are there. In step 2 the asked column is 4, so a piece three wide has to be placed with its
    // left edge in column 3.
    if (required != 0 && (W == 3 ? column + 1 : column) != required) l.error = Error::TutorialColumn;
    // Every cell goes to (r + 1, left + c); then the piece moves down, as one, as far as the most
    // blocked of its columns asks: it rises until it meets the cells above it.
    int shift = 0;
    // A cell at piece row 0 under a column of depth 8 asks for a shift of 8 and lands in row 0 + 1
    // + 8 = 9, just below the lowest cell there. A cell already below that depth asks for nothing.
    // The greatest shift is used for all cells, which keeps the piece's shape.
    for (const BoardPos& c : piece.cells) {
        const int g = lowest[static_cast<size_t>(column + c.column)];
        if (g >= 1 && c.row + 1 <= g) shift = std::max(shift, g - c.row);
    }
    for (const BoardPos& c : piece.cells) l.cells[static_cast<size_t>(l.count++)] = {c.row + 1 + shift, column + c.column};
    return l;
}

// Uses the same room test as Land but leaves out the tutorial's column, so a guided step never
// counts as lost only because another column is asked for. A width of 3 tries left columns 1 to 7.
bool Game::AnyPieceFits() const {
    const auto& lowest = Depths();
    for (const Piece& p : offer_) {
        const int W = p.columns;
        for (int s = 1; s <= kColumns + 1 - W; ++s) {
            bool fits = true;
            for (int j = 0; j < W && fits; ++j)
                if (kRows - lowest[static_cast<size_t>(s + j)] < p.needs[static_cast<size_t>(j)]) fits = false;
            if (fits) return true;
        }
    }
    return false;
}

// ---- colours ----

ColorType Game::OtherColour(ColorType colour) {
    const auto& set = colours();
    ColorType left[3];
    int n = 0;
    bool skipped = false;
    for (ColorType c : set) {
        if (!skipped && c == colour) {
            skipped = true;
            continue;
        }
        left[n++] = c;
    }
    return left[random_.Range(0, n)];
}

ColorType Game::ColourExcept(std::span<const ColorType> except) {
    const auto& set = colours();
    ColorType left[3];
    int n = 0;
    for (ColorType c : set)
        if (std::find(except.begin(), except.end(), c) == except.end()) left[n++] = c;
    // With every colour excluded there is nothing to index in `left`, so the draw goes over the
    // whole set instead.
    if (n == 0) return set[static_cast<size_t>(random_.Range(0, 3))];
    // The set's order is kept (the draw walks what is left in set order).
    return left[random_.Range(0, n)];
}

// ---- the offer ----

void Game::BuildPiece(Piece& p, int rows, int columns, const std::vector<std::uint8_t>& mask) const {
    p.rows = rows;
    p.columns = std::clamp(columns, 1, kMaxPieceWidth);
    p.cells.clear();
    p.needs.fill(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < p.columns; ++c) {
            // The stride is the shape's own width, not the clamped one, so the rows stay aligned
            // when a shape is wider than kMaxPieceWidth and loses its right side.
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
            if (i >= mask.size() || mask[i] != 1) continue;
            p.cells.push_back({r, c});
            // The topmost cell decides: in a shape of 3 rows, a column whose first cell is in row
            // 1 needs 3 - 1 = 2 rows.
            p.needs[static_cast<size_t>(c)] = std::max(p.needs[static_cast<size_t>(c)], rows - r);
        }
}

// Replaces the whole offer from the current score, tutorial step and colour set, so these must be
// settled before the call. The order of the random draws (shapes, then each piece's colours and
// their correction) is part of what a seed means; changing it changes recorded games.
void Game::Deal(Events& out, int why) {
    offer_.clear();
    int ids[3];
    // Drawn in the tutorial too, although fixed shapes then take the place of the result.
    tables_->DrawOffer(counters_.score, random_, ids);
    const MainProject::BlockGroupType* shapes[3] = {tables_->Shape(ids[0]), tables_->Shape(ids[1]), tables_->Shape(ids[2])};
    const bool tutorial = tutorialStep_ <= 5;
    if (tutorial) {
        shapes[0] = tables_->Shape(1);
        if (tutorialStep_ == 1) {
            shapes[1] = shapes[2] = nullptr;
        } else {
            shapes[1] = tables_->Shape(5);
            shapes[2] = tables_->Shape(16);
        }
    }
    const auto& set = colours();
    for (int i = 0; i < kSlots; ++i) {
        const MainProject::BlockGroupType* s = shapes[i];
        // A missing shape leaves its slot empty; the other pieces keep their own slot numbers.
        if (!s) continue;
        Piece& p = offer_.emplace_back();
        p.slot = i;
        p.id = s->id;
        BuildPiece(p, s->row, s->column, s->data);
        p.colours.resize(p.cells.size());
        for (ColorType& c : p.colours) c = set[static_cast<size_t>(random_.Range(0, 3))];
        CorrectColours(s->id, p.colours, set, random_);
    }
    // The scripted colours overwrite the drawn ones, so the draws above are still made. Both size
    // checks stop the copy at the shorter side if a shape has more or fewer cells than the script.
    if (tutorial) {
        static const std::vector<std::vector<ColorType>> kStep1 = {{kYellow}};
        static const std::vector<std::vector<ColorType>> kLater = {
            {kGreen}, {kYellow, kGreen, kPurple}, {kGreen, kYellow, kYellow, kGreen, kGreen, kYellow}};
        const auto& table = tutorialStep_ == 1 ? kStep1 : kLater;
        for (size_t j = 0; j < offer_.size() && j < table.size(); ++j)
            for (size_t k = 0; k < offer_[j].colours.size() && k < table[j].size(); ++k) offer_[j].colours[k] = table[j][k];
    }
    EmitOffer(out, why);
}

void Game::EmitOffer(Events& out, int why) {
    Emit(out, EventKind::OfferDealt).value = why;
    for (const Piece& p : offer_) EmitPiece(out, p);
}

void Game::DealOffer(Events& out, int why) { Deal(out, why); }

// ---- actions ----

bool Game::Prepared(Error& e) const {
    if (busy_) {
        e = Error::StepUnderWay;
        return false;
    }
    return true;
}

Error Game::Start(const GameSetup& setup, Events& out) {
    out.Clear();
    if (busy_) return Error::StepUnderWay;
    // Version and colour set are checked before anything is assigned, so a refused start leaves
    // the game in play as it was, though `out` has been cleared.
    if (setup.version != kGreedyLines && setup.version != kSearchedLines) return Error::BadVersion;
    if (setup.colourSet < -1 || setup.colourSet >= kColourSets) return Error::BadColourSet;
    version_ = setup.version;
    // Seeding has to come before NewGame, which draws the colour set, the offer and the line
    // colours from this source.
    random_.Seed(setup.seed);
    tutorialStep_ = setup.tutorialStep;
    actions_ = 0;
    nextId_ = 1;
    // An interrupted tutorial starts over.
    if (tutorialStep_ <= 5) tutorialStep_ = 1;
    int lines = setup.startLines;
    if (lines <= 0) lines = tutorialStep_ <= 5 ? 1 : 2;
    NewGame(setup.colourSet, lines, true, out);
    if (hold_) busy_ = true;
    return Error::None;
}

// Every cell of the board goes, each told as removed where it stood.
void Game::RemoveEveryCell(Events& out) {
    grid_.ForEach([&](BoardPos k, const Cell& c) {
        CellChange ch;
        ch.cell = c.id;
        ch.from = ch.to = k;
        ch.color = c.color;
        ch.second = c.second;
        ch.outcome = CellOutcome::Removed;
        EmitCell(out, ch);
    });
    grid_.Clear();
    depthsDirty_ = true;
    placed_.clear();
}

void Game::NewGame(int colourSet, int startLines, bool tutorialColours, Events& out) {
    // (An index, not a reference: the list grows before the event is complete.)
    const size_t started = out.list.size();
    Emit(out, EventKind::GameStarted);
    RemoveEveryCell(out);
    offer_.clear();
    const int revives = tables_->reviveTimes;
    counters_ = Counters{};
    counters_.revivesLeft = revives;
    lost_ = false;
    // A given set skips this draw, so the same seed can deal differently with a set given than
    // with that set drawn.
    colourSet_ = colourSet >= 0 ? colourSet : random_.Range(0, kColourSets);
    Deal(out, kDealt);
    // Comes after the deal, whose scripted colours do not depend on the set, and before the start
    // lines.
    if (tutorialColours && tutorialStep_ <= 5) colourSet_ = kTutorialColourSet;
    // Filled in only now because the set was not final when the event was sent.
    out.list[started].value = colourSet_;
    out.list[started].step = tutorialStep_;
    StartLines(startLines, out);
}

// The offer must already be dealt: with no pieces AnyPieceFits is false and the first line would
// lose the game. Settled is sent once, after the last line.
void Game::StartLines(int lines, Events& out) {
    for (int i = 0; i < lines; ++i) {
        if (tutorialStep_ < 6)
            AddTutorialStartLine(i, out);
        else
            InsertLine(out);
        if (!AnyPieceFits()) Lose(out);
    }
    Emit(out, EventKind::Settled);
}

Error Game::Play(const Action& action, Events& out) {
    out.Clear();
    Error e = Error::None;
    if (!Prepared(e)) return e;
    switch (action.kind) {
        case ActionKind::Drop: e = Drop(action.slot, action.column, out); break;
        case ActionKind::Refresh:
            if (lost_) return Error::GameLost;
            counters_.useRefreshTimes += 1;
            Deal(out, kRefreshed);
            Emit(out, EventKind::Settled);
            break;
        case ActionKind::Rainbow: e = Rainbow(out); break;
        case ActionKind::ReviveByVideo:
        case ActionKind::ReviveByDiamonds: e = Revive(out); break;
        // The random source and the cell ids run on from the finished game rather than starting
        // again, so a restart is one more action in the same recorded sequence.
        case ActionKind::Restart: NewGame(-1, 2, false, out); break;
        default: return Error::BadAction;
    }
    // A refused action is not counted and does not make the game busy, so the screen has no
    // playback to finish.
    if (e != Error::None) return e;
    ++actions_;
    if (hold_) busy_ = true;
    return Error::None;
}

// Every refusal comes before the first change. After that the order is fixed: place the cells,
// take the piece out of the offer, move the tutorial on, run the cascade, and then let EndOfStep
// judge the board that results.
Error Game::Drop(int slot, int column, Events& out) {
    if (lost_) return Error::GameLost;
    auto it = std::find_if(offer_.begin(), offer_.end(), [slot](const Piece& p) { return p.slot == slot; });
    if (it == offer_.end()) return Error::NoPieceInSlot;
    const Landing l = Land(*it, column);
    if (!l.fits()) return l.error;

    counters_.combo = counters_.destroyed = counters_.onceScore = 0;
    counters_.totalStep += 1;
    Event& e = Emit(out, EventKind::PieceDropped);
    e.slot = slot;
    e.column = column;
    e.value = it->id;
    placed_.clear();
    std::vector<Placed> moved;
    moved.reserve(it->cells.size());
    // Index k means the same cell in the piece's colours and in the landing. Each id goes into
    // placed_ for the match passes, and into `moved` with its position as the start of the
    // cascade.
    for (size_t k = 0; k < it->cells.size(); ++k) {
        Cell c;
        c.id = NewCellId();
        c.color = it->colours[k];
        c.second = ColorType::None;
        const BoardPos at = l.cells[k];
        grid_.Set(at, c);
        depthsDirty_ = true;
        placed_.push_back(c.id);
        moved.push_back({c.id, at});
        CellChange ch;
        ch.cell = c.id;
        ch.to = at;
        ch.color = c.color;
        EmitCell(out, ch);
    }
    // Removed before EndOfStep, which deals again only when the offer is empty. `it` must not be
    // used after this.
    offer_.erase(it);
    // A guided drop moves the tutorial on; its fourth step hands the player a full rainbow bar.
    if (tutorialStep_ >= 1 && tutorialStep_ <= 5) {
        AdvanceTutorial(tutorialStep_ + 1, out);
        if (tutorialStep_ == 4) SetProgress(tables_->ProgressCap(), out);
    }
    pass_ = 0;
    Cascade(std::move(moved), out);
    EndOfStep(out);
    return Error::None;
}

void Game::EndOfStep(Events& out) {
    counters_.maxDestroyed = std::max(counters_.maxDestroyed, counters_.destroyed);
    Event& e = Emit(out, EventKind::StepEnded);
    e.combo = counters_.combo;
    e.value = counters_.destroyed;
    // While pieces remain, no offer is dealt and no line is added; the step only finds out whether
    // one of them still fits. A loss here sends Lost without Settled, whereas the paths that add a
    // line send Settled after it.
    if (!offer_.empty()) {
        if (AnyPieceFits())
            Emit(out, EventKind::Settled);
        else
            Lose(out);
        return;
    }
    for (int c = 1; c <= kColumns; ++c) {
        // A new line pushes the board down one row, so a cell in row 10 would have nowhere to go.
        // The game is lost before a new offer is dealt.
        if (grid_.ContainsKey({kRows, c})) {
            Lose(out);
            return;
        }
    }
    // Dealt before the line, because the check that follows each line needs pieces to try.
    Deal(out, kDealt);
    if (tutorialStep_ == 6) {
        InsertTutorialLine(out);
        if (!AnyPieceFits()) Lose(out);
        Emit(out, EventKind::Settled);
    } else if (tutorialStep_ == 2) {
        Emit(out, EventKind::BoardCleared);
        RemoveEveryCell(out);
        StartLines(3, out);
    } else {
        InsertLine(out);
        if (!AnyPieceFits()) Lose(out);
        Emit(out, EventKind::Settled);
    }
}

void Game::FinishLine(Events& out) {
    if (!AnyPieceFits()) Lose(out);
    Emit(out, EventKind::Settled);
}

bool Game::LoseIfStuck() {
    // An empty offer is left out on purpose: AnyPieceFits is false for it as well, yet nothing is
    // stuck. No event is sent.
    if (!lost_ && !offer_.empty() && !AnyPieceFits()) lost_ = true;
    return lost_;
}

void Game::Lose(Events& out) {
    lost_ = true;
    Emit(out, EventKind::Lost).value = counters_.revivesLeft;
}

Error Game::Rainbow(Events& out) {
    if (lost_) return Error::GameLost;
    if (!barFull()) return Error::BarNotFull;
    if (offer_.empty()) return Error::NoOfferedPiece;
    const bool tutorial = tutorialStep_ == 4;
    // The draw may move the random source on before it fails. Putting the copy back makes the
    // refusal leave no trace, so later draws match a game in which the prop was never tried.
    const Random before = random_;
    const int entry = tutorial ? 0 : tables_->DrawRainbow(random_);
    const MainProject::ColorBlockGroupType* shape = tables_->Rainbow(entry);
    if (!shape) {
        random_ = before;
        return Error::NoRainbowShape;
    }
    counters_.useColourTimes += 1;
    SetProgress(0, out);
    // An index into the offer, not a slot. With only slots 1 and 2 left, p = 0 converts the piece
    // in slot 1, and the event reports both numbers.
    const int p = tutorial ? 0 : random_.Range(0, static_cast<int>(offer_.size()));
    Piece& piece = offer_[static_cast<size_t>(p)];
    piece.rainbow = true;
    piece.id = entry;
    // The piece changes shape in its slot: cells and needs are rebuilt first, then the colours are
    // sized to the new cells.
    BuildPiece(piece, shape->row, shape->column, shape->data);
    piece.colours.assign(piece.cells.size(), ColorType::Colour);
    if (tutorial) AdvanceTutorial(tutorialStep_ + 1, out);
    Event& e = Emit(out, EventKind::PieceConverted);
    e.slot = piece.slot;
    e.value = p;
    e.step = tutorialStep_;
    EmitPiece(out, piece);
    Emit(out, EventKind::Settled);
    return Error::None;
}

Error Game::Revive(Events& out) {
    if (!lost_) return Error::NotLost;
    if (counters_.revivesLeft <= 0) return Error::NoRevivalLeft;
    counters_.revivesLeft -= 1;
    Emit(out, EventKind::RowsCleared);
    // Goes from the bottom up: rows 10, 9 and 8. Cells higher up stay where they are.
    for (int i = 0; i < kRevivalRows; ++i) {
        const int row = kRows - i;
        for (int col = 1; col <= kColumns; ++col) {
            const BoardPos p{row, col};
            if (const Cell* c = grid_.Find(p)) {
                CellChange ch;
                ch.cell = c->id;
                ch.from = ch.to = p;
                ch.color = c->color;
                ch.second = c->second;
                ch.outcome = CellOutcome::Removed;
                EmitCell(out, ch);
                // Done while `c` still points into the grid. An id left in placed_ would name a
                // cell that is no longer on the board.
                auto it = std::find(placed_.begin(), placed_.end(), c->id);
                if (it != placed_.end()) placed_.erase(it);
            }
            grid_.Remove(p);
            depthsDirty_ = true;
        }
    }
    Deal(out, kRevived);
    lost_ = false;
    counters_.isRevival = true;
    Emit(out, EventKind::Settled);
    return Error::None;
}

// ---- setting up a position ----

Error Game::PutCell(BoardPos p, ColorType color, ColorType second) {
    if (!Board::InRange(p) || (!IsOrdinaryColor(color) && color != ColorType::Colour)) return Error::BadCell;
    if (!IsOrdinaryColor(second) && second != ColorType::None) return Error::BadCell;
    Cell c;
    c.id = NewCellId();
    c.color = color;
    c.second = second;
    grid_.Set(p, c);
    depthsDirty_ = true;
    return Error::None;
}

void Game::RemoveCell(BoardPos p) {
    if (const Cell* c = grid_.Find(p)) {
        auto it = std::find(placed_.begin(), placed_.end(), c->id);
        if (it != placed_.end()) placed_.erase(it);
    }
    grid_.Remove(p);
    depthsDirty_ = true;
}

void Game::ClearBoard() {
    grid_.Clear();
    depthsDirty_ = true;
    placed_.clear();
}

// The piece is put together apart and added only once everything is checked, so an error leaves
// the offer alone. A slot out of range and a slot already taken both give NoPieceInSlot. For a
// rainbow piece the colours passed in are ignored.
Error Game::AddPiece(int slot, int id, bool rainbow, const std::vector<ColorType>& colours) {
    if (slot < 0 || slot >= kSlots || PieceInSlot(slot)) return Error::NoPieceInSlot;
    Piece p;
    p.slot = slot;
    p.id = id;
    p.rainbow = rainbow;
    if (rainbow) {
        const auto* s = tables_->Rainbow(id);
        if (!s) return Error::UnknownShape;
        BuildPiece(p, s->row, s->column, s->data);
        p.colours.assign(p.cells.size(), ColorType::Colour);
    } else {
        const auto* s = tables_->Shape(id);
        if (!s) return Error::UnknownShape;
        BuildPiece(p, s->row, s->column, s->data);
        // Drop reads one colour for each cell, so a list of another length cannot be accepted.
        if (colours.size() != p.cells.size()) return Error::BadColours;
        for (ColorType c : colours)
            if (!IsOrdinaryColor(c) && c != ColorType::Colour) return Error::BadColours;
        p.colours = colours;
    }
    offer_.push_back(std::move(p));
    return Error::None;
}

void Game::ClearOffer() { offer_.clear(); }

Error Game::SetColourSet(int index) {
    if (index < 0 || index >= kColourSets) return Error::BadColourSet;
    // Affects later draws only; cells and pieces already there keep their colours.
    colourSet_ = index;
    return Error::None;
}

void Game::SetScore(int score) { counters_.score = std::clamp(score, 0, kMaxScore); }

void Game::SetColourProgress(int value) { counters_.colourProgress = std::clamp(value, 0, tables_->ProgressCap()); }

void Game::AddPoints(int points) {
    const int cap = tables_->ProgressCap();
    auto capped = [](int a, int b) {
        // Summed in 64 bits, because two large ints could overflow before the clamp. A score of
        // 999,999,990 plus 20 stops at 1,000,000,000, and a negative sum stops at 0.
        const long long s = static_cast<long long>(a) + b;
        return static_cast<int>(std::clamp<long long>(s, 0, kMaxScore));
    };
    // A full bar is left alone until Rainbow empties it, so points scored meanwhile count for the
    // score but not for the next bar.
    if (counters_.colourProgress < cap) counters_.colourProgress = std::min(capped(counters_.colourProgress, points), cap);
    counters_.score = capped(counters_.score, points);
    counters_.onceScore = capped(counters_.onceScore, points);
}

}  // namespace rules
