// A game saved between steps, and taken back.
#include <algorithm>

#include "board/rules/Game.h"

namespace rules {

// Cell ids and piece geometry are left out: Take numbers the cells afresh and rebuilds the pieces
// from the tables by id. The free places are stored beside the cells because Take restores the two
// together.
Saved Game::Save() const {
    Saved s;
    s.version = version_;
    s.colourSet = colourSet_;
    s.tutorialStep = tutorialStep_;
    grid_.ForEach([&](BoardPos k, const Cell& c) { s.cells.push_back({k.row, k.column, c.color, c.second}); });
    s.freeSlots = grid_.FreeSlots();
    for (const Piece& p : offer_) s.offer.push_back({p.slot, p.id, p.colours});
    s.counters = counters_;
    s.lost = lost_;
    s.hasRandom = true;
    s.random = random_.state();
    s.seed = random_.seed();
    return s;
}

namespace {
bool PieceColour(ColorType c) { return IsOrdinaryColor(c) || c == ColorType::Colour; }
}  // namespace

// Two modes, chosen by out. Without out the check is strict: fault returns true and the first
// fault ends it at once. With out, fault returns false, so the code goes on to the repair, and the
// result is still the first fault found. The work is done on a copy, so in stays unchanged and out
// is written at the end.
Error Game::Check(const Saved& in, std::string* report, Saved* out) const {
    Error first = Error::None;
    auto fault = [&](Error e, const std::string& what) {
        if (first == Error::None) first = e;
        if (report) *report += what + "\n";
        return !out;  // true: stop (a strict check)
    };
    Saved s = in;
    if (s.version != kGreedyLines && s.version != kSearchedLines) {
        if (fault(Error::BadVersion, "rules version " + std::to_string(s.version) + " is not played; playing version " +
                                         std::to_string(kRulesVersion)))
            return first;
        s.version = kRulesVersion;
    }
    if (s.colourSet < 0 || s.colourSet >= kColourSets) {
        if (fault(Error::BadColourSet, "colour set " + std::to_string(s.colourSet) + " does not exist; using set 0"))
            return first;
        // Must be settled before the offer is repaired, which looks up ColourSet(s.colourSet).
        s.colourSet = 0;
    }
    // The board: one cell per position, on the board, of a colour.
    std::array<bool, kRows * kColumns> taken{};
    std::vector<SavedCell> cells;
    bool dropped = false;
    for (SavedCell c : s.cells) {
        const bool onBoard = Board::InRange({c.row, c.column});
        // The tests run left to right: taken is indexed once onBoard is known, as row 0 would give
        // a negative index. Of two good cells at one position the first is kept.
        if (!onBoard || !PieceColour(c.color) || taken[static_cast<size_t>((c.row - 1) * kColumns + (c.column - 1))]) {
            if (fault(Error::BadCell, "a saved cell at (" + std::to_string(c.row) + ", " + std::to_string(c.column) +
                                          ") is off the board, of no colour or repeats one; dropped"))
                return first;
            dropped = true;
            continue;
        }
        taken[static_cast<size_t>((c.row - 1) * kColumns + (c.column - 1))] = true;
        if (!IsOrdinaryColor(c.second) && c.second != ColorType::None) {
            if (fault(Error::BadCell, "a saved cell at (" + std::to_string(c.row) + ", " + std::to_string(c.column) +
                                          ") has a second colour that cannot be one; cleared"))
                return first;
            c.second = ColorType::None;
        }
        cells.push_back(c);
    }
    s.cells = std::move(cells);
    if (!s.freeSlots.empty()) {
        Grid probe;
        std::vector<std::pair<BoardPos, Cell>> entries;
        for (const SavedCell& c : s.cells) entries.push_back({{c.row, c.column}, Cell{}});
        // A dropped cell makes the free places stale, so they are cleared without a second report;
        // otherwise a trial Restore on a scratch grid decides.
        if (dropped || !probe.Restore(entries, s.freeSlots)) {
            if (!dropped && fault(Error::BadCell, "the saved board's free places do not fit its cells; a fresh order"))
                return first;
            s.freeSlots.clear();
        }
    }
    // The offer.
    std::vector<SavedPiece> offer;
    std::array<bool, kSlots> used{};
    for (SavedPiece p : s.offer) {
        if (p.slot < 0 || p.slot >= kSlots || used[static_cast<size_t>(p.slot)]) {
            if (fault(Error::BadSlot, "a saved piece names slot " + std::to_string(p.slot) + "; dropped")) return first;
            continue;
        }
        // The first colour decides which table the id belongs to: Colour means a rainbow entry,
        // anything else, an empty list included, means a shape.
        const bool rainbow = !p.colours.empty() && p.colours.front() == ColorType::Colour;
        if (rainbow) {
            const auto* r = tables_->Rainbow(p.id);
            if (!r) {
                if (fault(Error::UnknownShape, "a saved rainbow piece names entry " + std::to_string(p.id) + "; dropped"))
                    return first;
                continue;
            }
        } else {
            const auto* o = tables_->Shape(p.id);
            if (!o) {
                if (fault(Error::UnknownShape, "a saved piece has the unknown id " + std::to_string(p.id) + "; dropped"))
                    return first;
                continue;
            }
            const int cellCount = o->CellCount();
            bool bad = static_cast<int>(p.colours.size()) != cellCount;
            for (ColorType c : p.colours) bad = bad || !PieceColour(c);
            if (bad) {
                if (fault(Error::BadColours, "a saved piece of shape " + std::to_string(p.id) +
                                                 " has colours that do not fit it; the set's colours stand in"))
                    return first;
                // As a saved piece is rebuilt: an unknown colour becomes the set's first, a missing one Blue.
                for (ColorType& c : p.colours)
                    if (!PieceColour(c)) c = ColourSet(s.colourSet)[0];
                // This also cuts a list that is too long: for four cells, six colours lose the
                // last two, and two colours gain two Blue.
                p.colours.resize(static_cast<size_t>(cellCount), ColorType::Blue);
            }
        }
        // Marked once the piece is accepted, so a dropped piece leaves its slot free for a later
        // one.
        used[static_cast<size_t>(p.slot)] = true;
        offer.push_back(std::move(p));
    }
    s.offer = std::move(offer);
    // Counters within their ranges.
    Counters& k = s.counters;
    // Returns true to stop. In a repair it clamps and returns false, so the chain of tests below
    // goes on through the remaining counters: a combo of -3 becomes 0 and the best combo is tested
    // next.
    auto within = [&](int& v, int lo, int hi, const char* name) {
        if (v >= lo && v <= hi) return false;
        if (fault(Error::BadCounters, std::string("the saved ") + name + " " + std::to_string(v) + " is out of range"))
            return true;
        v = std::clamp(v, lo, hi);
        return false;
    };
    constexpr int kBig = 1 << 30;
    if (within(k.score, 0, kMaxScore, "score") || within(k.onceScore, 0, kMaxScore, "step score") ||
        within(k.combo, 0, kBig, "combo") || within(k.maxCombo, 0, kBig, "best combo") ||
        within(k.destroyed, 0, kBig, "removed cells") || within(k.maxDestroyed, 0, kBig, "most removed cells") ||
        within(k.totalStep, 0, kBig, "step count") || within(k.colourProgress, 0, tables_->ProgressCap(), "rainbow bar") ||
        within(k.useRefreshTimes, 0, kBig, "refresh count") || within(k.useColourTimes, 0, kBig, "rainbow count"))
        return first;
    // A revival count outside 0..the game's allowance means the full allowance.
    if (k.revivesLeft < 0 || k.revivesLeft > tables_->reviveTimes) k.revivesLeft = tables_->reviveTimes;
    // SetState refuses four zero words and would keep the old state, so hasRandom is cleared to
    // make Take seed from s.seed instead.
    if (s.hasRandom && s.random.s[0] == 0 && s.random.s[1] == 0 && s.random.s[2] == 0 && s.random.s[3] == 0) {
        if (fault(Error::BadRandomState, "the saved random state is all zeros; seeded afresh")) return first;
        s.hasRandom = false;
    }
    if (out) *out = std::move(s);
    return first;
}

// Precondition: s has passed Check or is its repaired copy, since the results of the Rainbow and
// Shape lookups below are dereferenced directly.
void Game::Take(const Saved& s) {
    version_ = s.version;
    colourSet_ = s.colourSet;
    tutorialStep_ = s.tutorialStep;
    std::vector<std::pair<BoardPos, Cell>> entries;
    entries.reserve(s.cells.size());
    // Ids restart at 1, so an id held from before the load no longer names the same cell; placed_,
    // which holds such ids, is cleared below.
    nextId_ = 1;
    for (const SavedCell& c : s.cells) entries.push_back({{c.row, c.column}, Cell{NewCellId(), c.color, c.second}});
    if (!grid_.Restore(entries, s.freeSlots)) grid_.Restore(entries, {});
    depthsDirty_ = true;
    offer_.clear();
    for (const SavedPiece& p : s.offer) {
        Piece& piece = offer_.emplace_back();
        piece.slot = p.slot;
        piece.id = p.id;
        piece.rainbow = !p.colours.empty() && p.colours.front() == ColorType::Colour;
        if (piece.rainbow) {
            const auto* r = tables_->Rainbow(p.id);
            BuildPiece(piece, r->row, r->column, r->data);
            // BuildPiece has to run first, because the number of colours is taken from
            // piece.cells.
            piece.colours.assign(piece.cells.size(), ColorType::Colour);
        } else {
            const auto* o = tables_->Shape(p.id);
            BuildPiece(piece, o->row, o->column, o->data);
            piece.colours = p.colours;
        }
    }
    counters_ = s.counters;
    lost_ = s.lost;
    if (s.hasRandom)
        random_.SetState(s.random);
    else
        random_.Seed(s.seed);
    placed_.clear();
    busy_ = false;
}

// Refuses while a step is under way. A failed check leaves the game untouched, because Take runs
// after it.
Error Game::Load(const Saved& saved) {
    if (busy_) return Error::StepUnderWay;
    const Error e = Check(saved, nullptr, nullptr);
    if (e != Error::None) return e;
    Take(saved);
    // Check corrects this count in its own copy without raising a fault, and that copy is
    // discarded in strict mode, so the same correction is applied to the game here.
    if (counters_.revivesLeft < 0 || counters_.revivesLeft > tables_->reviveTimes) counters_.revivesLeft = tables_->reviveTimes;
    return Error::None;
}

// Takes over even while a step is under way, where Load would return StepUnderWay. Faults are
// appended to report, and a result other than None still means the repaired game is in place.
Error Game::LoadRepairing(const Saved& saved, std::string& report) {
    Saved repaired;
    const Error e = Check(saved, &report, &repaired);
    busy_ = false;
    Take(repaired);
    return e;
}

}  // namespace rules
