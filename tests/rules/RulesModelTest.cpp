// The rules model on its own: where pieces land, what a step does, bad input, saving and playing
// a game again from its description.
#include <gtest/gtest.h>

#include <random>

#include "board/rules/Game.h"

namespace {

using C = ColorType;
using rules::Action;
using rules::Error;
using rules::EventKind;

// One cell, used both to set up a board and to state the board expected after a step. Leaving out
// `second` means a one-colour cell.
struct Put {
    int row, column;
    C color;
    C second = C::None;
};

// A game on colour set 1 (Blue, Red, Yellow) with the given board and offer (shape id, colours).
struct Position {
    std::vector<Put> board;
    std::vector<std::pair<int, std::vector<C>>> offer;  // slot = index; id -1 leaves it empty
    // Finished by default, so the tutorial's rule about columns stays out of the way unless a case
    // passes a step, as the two landing cases with step 1 do.
    int tutorialStep = rules::kTutorialDone;
};

// Builds the position through the game's own calls. EXPECT is used because ASSERT needs a function
// that returns void; a refused cell or piece is therefore reported, but the game is still returned
// without it.
rules::Game Make(const Position& p) {
    rules::Game g;
    EXPECT_EQ(g.SetColourSet(1), Error::None);
    g.SetTutorialStep(p.tutorialStep);
    for (const Put& c : p.board) EXPECT_EQ(g.PutCell({c.row, c.column}, c.color, c.second), Error::None);
    // The index is the slot, so a skipped entry does not shift the others: {-1, {}} followed by a
    // red piece leaves slot 0 empty and puts red in slot 1.
    for (size_t i = 0; i < p.offer.size(); ++i) {
        const auto& [id, colours] = p.offer[i];
        if (id < 0) continue;
        // The first colour alone decides whether the piece is added as a rainbow one, which
        // matters because the flag affects which shape ids are accepted.
        const bool rainbow = !colours.empty() && colours.front() == C::Colour;
        EXPECT_EQ(g.AddPiece(static_cast<int>(i), id, rainbow, colours), Error::None);
    }
    return g;
}

// Copies the landing's cells into a vector so that they can be compared with the expected list,
// order included.
std::vector<BoardPos> Cells(const rules::Landing& l) { return {l.Cells().begin(), l.Cells().end()}; }

// ---- landing ----

struct LandCase {
    const char* name;
    Position position;
    int column;
    Error error;
    // Filled in even for some refusals: NoRoom and TutorialColumn still report where the piece
    // would have gone, row 11 included, while a bad column or an empty slot gives no cells.
    std::vector<BoardPos> cells;
};

TEST(RulesLandingTest, WhereAPieceLandsAndWhetherItFits) {
    // Rows count downwards from 1 and pieces come up from below, with `column` as the piece's
    // leftmost. In the L case, column 4 is filled to row 2 and column 6 to row 5. The piece has
    // two cells in column 4 and only its lower row in columns 5 and 6, so that lower row must be
    // 6, which puts the upper cell at (5,4).
    const LandCase cases[] = {
        {"one cell in an empty column lands in row 1", {{}, {{1, {C::Red}}}}, 5, Error::None, {{1, 5}}},
        {"one cell stops under the lowest cell of its column, whatever is above",
         {{{6, 4, C::Blue}, {1, 5, C::Blue}}, {{1, {C::Red}}}},
         4,
         Error::None,
         {{7, 4}}},
        {"an L stops under the furthest of its columns",
         {{{1, 4, C::Blue}, {2, 4, C::Red}, {5, 6, C::Blue}, {4, 6, C::Red}, {3, 6, C::Blue}, {2, 6, C::Red}, {1, 6, C::Blue}},
          {{12, {C::Blue, C::Yellow, C::Red, C::Blue}}}},
         4,
         Error::None,
         {{5, 4}, {6, 4}, {6, 5}, {6, 6}}},
        {"a column with two free rows has no room for three",
         {{{8, 2, C::Blue}}, {{4, {C::Red, C::Blue, C::Red}}}},
         2,
         Error::NoRoom,
         {{9, 2}, {10, 2}, {11, 2}}},
        {"a piece three wide cannot start in column 8", {{}, {{5, {C::Red, C::Blue, C::Red}}}}, 8, Error::ColumnOffBoard, {}},
        {"nor in column 0", {{}, {{1, {C::Red}}}}, 0, Error::ColumnOffBoard, {}},
        {"an empty slot", {{}, {{-1, {}}, {1, {C::Red}}}}, 3, Error::NoPieceInSlot, {}},
        {"the tutorial's first drop goes to column 5", {{}, {{1, {C::Red}}}, 1}, 4, Error::TutorialColumn, {{1, 4}}},
        {"and there it fits", {{}, {{1, {C::Red}}}, 1}, 5, Error::None, {{1, 5}}},
    };
    for (const LandCase& c : cases) {
        const rules::Game g = Make(c.position);
        const rules::Landing l = g.Land(0, c.column);
        EXPECT_EQ(l.error, c.error) << c.name;
        EXPECT_EQ(Cells(l), c.cells) << c.name;
    }
}

TEST(RulesLandingTest, AnyPieceFitsLooksAtEveryColumnOfEveryPiece) {
    Position p;
    // A cell in row 9 of every column leaves only row 10 free, one row short of what the piece
    // needs in its first column.
    for (int c = 1; c <= 9; ++c) p.board.push_back({9, c, c % 2 ? C::Blue : C::Red});
    p.offer = {{12, {C::Blue, C::Yellow, C::Red, C::Blue}}};  // needs 2, 1, 1 rows
    EXPECT_FALSE(Make(p).AnyPieceFits());
    // Cells were added from column 1 on, so index 4 is column 5. With rows 9 and 10 free there,
    // the piece fits at column 5 and uses row 10 of columns 6 and 7.
    p.board[4].row = 8;  // column 5's lowest cell in row 8
    EXPECT_TRUE(Make(p).AnyPieceFits());
    p.offer = {};
    EXPECT_FALSE(Make(p).AnyPieceFits()) << "an empty offer fits nowhere";
}

// ---- steps ----

struct StepCase {
    const char* name;
    Position position;
    int column;
    // The game's counters after a single drop from slot 0 on a freshly made position.
    int score, combo, destroyed;
    std::vector<std::array<int, 4>> labels;  // row, column, colour, points
    std::vector<Put> board;                  // the board after the step, row by row
};

// Reads the board row by row, then by column. The expected boards must be listed in that order,
// since the vectors are compared element by element.
std::vector<Put> BoardOf(const rules::Game& g) {
    std::vector<Put> out;
    for (int r = 1; r <= rules::kRows; ++r)
        for (int c = 1; c <= rules::kColumns; ++c)
            if (const rules::Cell* cell = g.CellAt({r, c})) out.push_back({r, c, cell->color, cell->second});
    return out;
}

// This and the printer below have to live in the same namespace as Put, where the vector
// comparison and GoogleTest find them by argument type.
bool operator==(const Put& a, const Put& b) {
    return a.row == b.row && a.column == b.column && a.color == b.color && a.second == b.second;
}
std::ostream& operator<<(std::ostream& o, const Put& p) {
    return o << "(" << p.row << "," << p.column << " " << ColorTypeName(p.color) << "/" << ColorTypeName(p.second) << ")";
}

TEST(RulesStepTest, WhatAStepDoes) {
    // Each case plays slot 0 and leaves the blue piece in slot 1. The offer therefore does not run
    // out, and no new line disturbs the expected board.
    const std::pair<int, std::vector<C>> red{1, {C::Red}}, blue{1, {C::Blue}}, rainbow{0, {C::Colour}};
    // In the two-colour case, red at (1,3) completes three reds for 10 points. Cell (1,2) then
    // turns blue and joins (2,2) and (3,2) for 15 more, giving score 25 and combo 2. That cell
    // counts in both removals, so `destroyed` is 6. In the rainbow case the shared cell counts
    // once: 5 destroyed for two groups, and the combo is 1.
    const StepCase cases[] = {
        {"three red in a row are removed and score 10 over the middle one",
         {{{1, 1, C::Red}, {1, 2, C::Red}, {1, 5, C::Yellow}}, {red, blue}},
         3,
         10,
         1,
         3,
         {{1, 2, 3, 10}},
         {{1, 5, C::Yellow}}},
        {"a rainbow cell between two reds and two blues completes two groups",
         {{{1, 1, C::Red}, {1, 2, C::Red}, {1, 4, C::Blue}, {1, 5, C::Blue}, {1, 7, C::Yellow}}, {rainbow, blue}},
         3,
         20,
         1,
         5,
         {{1, 4, 5, 10}, {1, 2, 5, 10}},
         {{1, 7, C::Yellow}}},
        {"a two-colour cell turns to its second colour and is matched again",
         {{{1, 1, C::Red}, {1, 2, C::Red, C::Blue}, {2, 2, C::Blue}, {3, 2, C::Blue}, {1, 5, C::Yellow}}, {red, blue}},
         3,
         25,
         2,
         6,
         {{1, 2, 3, 10}, {1, 2, 0, 15}},
         {{1, 5, C::Yellow}}},
        {"a pair beside the placed cell stays",
         {{{1, 1, C::Red}, {1, 5, C::Yellow}}, {red, blue}},
         2,
         0,
         0,
         0,
         {},
         {{1, 1, C::Red}, {1, 2, C::Red}, {1, 5, C::Yellow}}},
        {"a cell left hanging by a removal floats up",
         {{{1, 1, C::Red}, {1, 2, C::Red}, {2, 2, C::Blue}, {1, 6, C::Yellow}}, {red, blue}},
         3,
         10,
         1,
         3,
         {{1, 2, 3, 10}},
         {{1, 2, C::Blue}, {1, 6, C::Yellow}}},
    };
    for (const StepCase& c : cases) {
        rules::Game g = Make(c.position);
        rules::Events ev;
        ASSERT_EQ(g.Play(Action::Drop(0, c.column), ev), Error::None) << c.name;
        EXPECT_EQ(g.counters().score, c.score) << c.name;
        EXPECT_EQ(g.counters().combo, c.combo) << c.name;
        EXPECT_EQ(g.counters().destroyed, c.destroyed) << c.name;
        // Only GroupFound events carry a label, so other kinds are passed over. The labels are
        // compared in the order in which the groups were reported.
        std::vector<std::array<int, 4>> labels;
        for (const auto& e : ev.list)
            if (e.kind == EventKind::GroupFound) labels.push_back({e.at.row, e.at.column, ToInt(e.colour), e.points});
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(BoardOf(g), c.board) << c.name;
        EXPECT_EQ(ev.list.back().kind, EventKind::Settled) << c.name;
    }
}

TEST(RulesStepTest, TheLastPieceOfAnOfferBringsANewOfferAndALine) {
    // The offer holds a single piece, so this one drop uses it up and triggers both the new offer
    // of three and the inserted line.
    rules::Game g = Make({{{1, 5, C::Yellow}}, {{1, {C::Red}}}});
    rules::Events ev;
    ASSERT_EQ(g.Play(Action::Drop(0, 1), ev), Error::None);
    EXPECT_EQ(g.offer().size(), 3u);
    ASSERT_NE(ev.Find(EventKind::LineInserted), nullptr);
    EXPECT_EQ(g.CellAt({2, 5})->color, C::Yellow) << "the old cells moved one row down";
    for (int c = 1; c <= 9; ++c) ASSERT_NE(g.CellAt({1, c}), nullptr);
}

TEST(RulesStepTest, ACellInTheBottomRowAfterTheLastPieceLosesTheGame) {
    Position p;
    // Alternating colours keep the column free of groups, so nothing is removed when red lands in
    // row 10. That was the last piece of the offer, and a cell in the bottom row at that point
    // ends the game.
    for (int r = 1; r <= 9; ++r) p.board.push_back({r, 1, r % 2 ? C::Blue : C::Yellow});
    p.offer = {{1, {C::Red}}};
    rules::Game g = Make(p);
    rules::Events ev;
    ASSERT_EQ(g.Play(Action::Drop(0, 1), ev), Error::None);
    ASSERT_TRUE(g.lost());
    EXPECT_EQ(ev.list.back().kind, EventKind::Lost);
    EXPECT_EQ(ev.list.back().value, 2) << "two revivals left";
    EXPECT_EQ(g.Play(Action::Drop(0, 2), ev), Error::GameLost);
    // The revival takes one of the two left, empties rows 8 to 10 and brings a fresh offer of
    // three.
    ASSERT_EQ(g.Play(Action::ReviveByVideo(), ev), Error::None);
    EXPECT_FALSE(g.lost());
    EXPECT_EQ(g.counters().revivesLeft, 1);
    for (int r = 8; r <= 10; ++r)
        for (int c = 1; c <= 9; ++c) EXPECT_EQ(g.CellAt({r, c}), nullptr) << r << "," << c;
    EXPECT_EQ(g.offer().size(), 3u);
}

// ---- bad input ----

TEST(RulesBadInputTest, AnErrorAndNothingChanged) {
    struct Case {
        const char* name;
        Action action;
        Error error;
        // When true, a first step is played and left under way before the tested action.
        bool busy = false;
    };
    // The three slot cases aim at column 1, which is full, yet expect NoPieceInSlot: the slot is
    // judged before the room.
    const Case cases[] = {
        {"a slot without a piece", Action::Drop(2, 1), Error::NoPieceInSlot},
        {"a slot that does not exist", Action::Drop(7, 1), Error::NoPieceInSlot},
        {"a negative slot", Action::Drop(-1, 1), Error::NoPieceInSlot},
        {"a column off the board", Action::Drop(0, 10), Error::ColumnOffBoard},
        {"a column far off the board", Action::Drop(0, -100000), Error::ColumnOffBoard},
        {"a column without room", Action::Drop(0, 1), Error::NoRoom},
        {"a drop while the last step is shown", Action::Drop(0, 4), Error::StepUnderWay, true},
        {"the rainbow prop before the bar is full", Action::Rainbow(), Error::BarNotFull},
        {"a revival of a game not lost", Action::ReviveByDiamonds(), Error::NotLost},
        {"an action the game does not know", Action{static_cast<rules::ActionKind>(99)}, Error::BadAction},
    };
    Position p;
    for (int r = 1; r <= 10; ++r) p.board.push_back({r, 1, r % 2 ? C::Blue : C::Yellow});
    p.offer = {{1, {C::Red}}, {2, {C::Red, C::Blue}}};
    for (const Case& c : cases) {
        rules::Game g = Make(p);
        g.HoldForPlayback(c.busy);
        rules::Events ev;
        if (c.busy) {
            // Playing slot 1 leaves red in slot 0 and column 4 empty. Drop(0, 4) would otherwise
            // be legal, so only the step under way can refuse it.
            ASSERT_EQ(g.Play(Action::Drop(1, 5), ev), Error::None);
        }
        // Taken after the set-up drop, so any difference later comes from the refused action
        // alone.
        const rules::Saved before = g.Save();
        EXPECT_EQ(g.Play(c.action, ev), c.error) << c.name;
        // In the busy case the list still held the first drop's events, so this also shows that a
        // refused action empties it.
        EXPECT_TRUE(ev.list.empty()) << c.name;
        EXPECT_EQ(g.Save(), before) << c.name;
    }
}

TEST(RulesBadInputTest, APlaybackThatEndedLetsTheNextActionIn) {
    rules::Game g = Make({{}, {{1, {C::Red}}, {1, {C::Blue}}}});
    g.HoldForPlayback(true);
    rules::Events ev;
    ASSERT_EQ(g.Play(Action::Drop(0, 1), ev), Error::None);
    EXPECT_TRUE(g.busy());
    // Without this call the next drop would be refused with StepUnderWay, since holding for
    // playback keeps the game busy after each step.
    g.PlaybackDone();
    EXPECT_EQ(g.Play(Action::Drop(1, 3), ev), Error::None);
}

TEST(RulesBadInputTest, PiecesOutsideTheCatalogueAreRefused) {
    rules::Game g = Make({});
    EXPECT_EQ(g.AddPiece(0, 999, false, {C::Red}), Error::UnknownShape);
    EXPECT_EQ(g.AddPiece(0, -1, false, {C::Red}), Error::UnknownShape);
    // Rainbow pieces have their own range of ids: 0 is accepted with this flag in the step cases
    // above, 17 is not.
    EXPECT_EQ(g.AddPiece(0, 17, true, {C::Colour}), Error::UnknownShape);
    EXPECT_EQ(g.AddPiece(0, 2, false, {C::Red}), Error::BadColours) << "two cells, one colour";
    EXPECT_EQ(g.AddPiece(0, 1, false, {C::None}), Error::BadColours);
    EXPECT_EQ(g.AddPiece(5, 1, false, {C::Red}), Error::NoPieceInSlot);
    EXPECT_TRUE(g.offer().empty());
}

TEST(RulesBadInputTest, ADamagedSavedGameIsRefusedWhole) {
    // Two cells and two pieces let the damage below treat the front and back entries separately.
    // The second piece has three cells, so taking one of its colours away makes a mismatch.
    rules::Game source = Make({{{1, 1, C::Red}, {2, 1, C::Blue, C::Red}}, {{1, {C::Red}}, {5, {C::Blue, C::Red, C::Blue}}}});
    const rules::Saved good = source.Save();
    struct Case {
        const char* name;
        void (*damage)(rules::Saved&);
        Error error;
    };
    const Case cases[] = {
        {"a cell below the board",
         [](rules::Saved& s) {
             s.cells.push_back({11, 1, C::Red});
         },
         Error::BadCell},
        {"a cell left of the board",
         [](rules::Saved& s) {
             s.cells.push_back({3, 0, C::Red});
         },
         Error::BadCell},
        {"two cells in one place", [](rules::Saved& s) { s.cells.push_back(s.cells.front()); }, Error::BadCell},
        {"a cell of no colour", [](rules::Saved& s) { s.cells.front().color = C::None; }, Error::BadCell},
        {"a colour number that is none", [](rules::Saved& s) { s.cells.front().color = static_cast<C>(42); }, Error::BadCell},
        {"a rainbow second colour", [](rules::Saved& s) { s.cells.front().second = C::Colour; }, Error::BadCell},
        {"free places that do not fit",
         [](rules::Saved& s) {
             s.freeSlots = {0, 0};
         },
         Error::BadCell},
        {"a piece id outside the catalogue", [](rules::Saved& s) { s.offer.front().id = 400; }, Error::UnknownShape},
        {"a rainbow entry outside the catalogue",
         [](rules::Saved& s) {
             s.offer.front() = {0, 9, {C::Colour}};
         },
         Error::UnknownShape},
        {"a piece in slot 4", [](rules::Saved& s) { s.offer.front().slot = 4; }, Error::BadSlot},
        {"two pieces in one slot", [](rules::Saved& s) { s.offer.back().slot = s.offer.front().slot; }, Error::BadSlot},
        {"colours that do not fit the piece", [](rules::Saved& s) { s.offer.back().colours.pop_back(); }, Error::BadColours},
        {"a colour set that does not exist", [](rules::Saved& s) { s.colourSet = 7; }, Error::BadColourSet},
        {"rules this game does not know", [](rules::Saved& s) { s.version = 9; }, Error::BadVersion},
        {"a negative score", [](rules::Saved& s) { s.counters.score = -5; }, Error::BadCounters},
        {"a random source of zeros", [](rules::Saved& s) { s.random = {}; }, Error::BadRandomState},
    };
    for (const Case& c : cases) {
        rules::Saved bad = good;
        c.damage(bad);
        // The target holds a different game from the saved one, so a load that stopped halfway
        // would show up against `before`.
        rules::Game g = Make({{{4, 4, C::Yellow}}, {{1, {C::Blue}}}});
        const rules::Saved before = g.Save();
        EXPECT_EQ(g.Load(bad), c.error) << c.name;
        EXPECT_EQ(g.Save(), before) << c.name;
        // Repairing takes what is sound.
        std::string report;
        // The repairing load is expected to return the same error as the strict one, with a report
        // that is not empty. Saving the result and passing it through the strict Load then
        // confirms that it obeys all the rules Load checks.
        EXPECT_EQ(g.LoadRepairing(bad, report), c.error) << c.name;
        EXPECT_FALSE(report.empty()) << c.name;
        EXPECT_EQ(g.Load(g.Save()), Error::None) << c.name << ": the repaired game is sound";
    }
}

// ---- saving and playing again ----

// A random player's next action for `g` (a drop where one fits, now and then a prop or a revival).
Action NextAction(const rules::Game& g, std::mt19937& rng) {
    // The choice depends only on the game's state and on `rng`, so equal games with equal
    // generators choose alike. Callers assert that every action returned here is accepted. With no
    // revivals left, a lost game is restarted.
    if (g.lost()) return g.counters().revivesLeft > 0 ? Action::ReviveByVideo() : Action::Restart();
    if (g.barFull() && !g.offer().empty() && rng() % 2) return Action::Rainbow();
    if (rng() % 25 == 0) return Action::Refresh();
    // Lists every legal drop, trying just those columns where the whole width stays on the board:
    // a piece three wide is tried up to column 7. If nothing fits, the player restarts.
    std::vector<Action> drops;
    for (const rules::Piece& p : g.offer())
        for (int c = 1; c + p.width() - 1 <= rules::kColumns; ++c)
            if (g.Land(p, c).fits()) drops.push_back(Action::Drop(p.slot, c));
    if (drops.empty()) return Action::Restart();
    return drops[rng() % drops.size()];
}

TEST(RulesSaveTest, AGameSavedAtAnyStepPlaysOnAsIfNeverSaved) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        rules::Game a;
        rules::Events ev;
        ASSERT_EQ(a.Start({.seed = seed}, ev), Error::None);
        std::mt19937 rng(static_cast<unsigned>(seed));
        for (int i = 0; i < 60; ++i) ASSERT_EQ(a.Play(NextAction(a, rng), ev), Error::None);
        rules::Game b;
        ASSERT_EQ(b.Load(a.Save()), Error::None);
        EXPECT_EQ(b.Save(), a.Save());
        // Copied at the moment of saving, so both players draw the same numbers from here on. Each
        // picks from its own game, and anything the save had lost would make the two drift apart.
        std::mt19937 rngB = rng;
        for (int i = 0; i < 60; ++i) {
            ASSERT_EQ(a.Play(NextAction(a, rng), ev), Error::None);
            ASSERT_EQ(b.Play(NextAction(b, rngB), ev), Error::None);
            ASSERT_EQ(b.Save(), a.Save()) << "seed " << seed << ", action " << i;
        }
    }
}

TEST(RulesSaveTest, TheRandomStateAsText) {
    rules::Random r(77);
    // A few draws move the state away from its seeded start, so the round trip has to carry the
    // current state and not just the seed.
    for (int i = 0; i < 5; ++i) r.NextU64();
    rules::Random back;
    ASSERT_TRUE(back.FromText(r.ToText()));
    EXPECT_EQ(back.state(), r.state());
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5 6", "x 1 2 3 4", "1 0 0 0 0", "1 2 3 4 5 "}) {
        rules::Random k(5);
        EXPECT_FALSE(k.FromText(bad)) << bad;
        // A refused text must leave the generator as it was, which is compared with a fresh one of
        // the same seed.
        EXPECT_EQ(k.state(), rules::Random(5).state()) << bad;
    }
}

TEST(RulesReplayTest, ASeedAndItsActionsAreTheWholeGame) {
    for (std::uint64_t seed : {3ULL, 99ULL, 123456789ULL}) {
        rules::Game a, b;
        rules::Events ea, eb;
        a.Start({.seed = seed}, ea);
        b.Start({.seed = seed}, eb);
        std::mt19937 rng(7);
        std::vector<Action> played;
        for (int i = 0; i < 300; ++i) {
            // The action is chosen from `a` alone and then given to both games, so `b` follows
            // purely from the seed and the list of actions. The player has a generator of its own,
            // apart from the one inside the game.
            const Action act = NextAction(a, rng);
            ASSERT_EQ(a.Play(act, ea), Error::None);
            ASSERT_EQ(b.Play(act, eb), Error::None);
            ASSERT_EQ(ea.list.size(), eb.list.size());
            played.push_back(act);
        }
        EXPECT_EQ(a.Save(), b.Save());
        EXPECT_GT(a.actions(), 0);
    }
}

TEST(RulesReplayTest, TheTutorialsGameIsPlayedByItsRules) {
    rules::Game g;
    rules::Events ev;
    // The steps below depend on each other: every accepted action moves the tutorial on and sets
    // up the next, hence the ASSERTs on the calls to Play.
    ASSERT_EQ(g.Start({.seed = 5, .tutorialStep = 3}, ev), Error::None);
    EXPECT_EQ(g.tutorialStep(), 1) << "an interrupted tutorial starts over";
    EXPECT_EQ(g.colourSet(), rules::kTutorialColourSet);
    ASSERT_EQ(g.offer().size(), 1u);
    EXPECT_EQ(g.offer()[0].colours, std::vector<C>{C::Yellow});
    EXPECT_EQ(g.Land(0, 4).error, Error::TutorialColumn);
    ASSERT_EQ(g.Play(Action::Drop(0, 5), ev), Error::None);
    EXPECT_EQ(g.tutorialStep(), 2);
    // The second offer: three fixed pieces on a board of three fixed lines.
    ASSERT_EQ(g.offer().size(), 3u);
    EXPECT_NE(ev.Find(EventKind::BoardCleared), nullptr);
    EXPECT_EQ(g.CellAt({3, 8})->second, C::Purple);
    // Two drops take the tutorial from step 2 to step 4, and the third piece stays in the offer
    // for the rainbow action that follows.
    ASSERT_EQ(g.Play(Action::Drop(0, 4), ev), Error::None);
    ASSERT_EQ(g.Play(Action::Drop(1, 5), ev), Error::None);  // the middle column 6
    EXPECT_EQ(g.tutorialStep(), 4);
    EXPECT_TRUE(g.barFull()) << "the tutorial hands over a full rainbow bar";
    ASSERT_EQ(g.Play(Action::Rainbow(), ev), Error::None);
    EXPECT_EQ(g.tutorialStep(), 5);
    EXPECT_TRUE(g.offer()[0].rainbow) << "the tutorial's rainbow piece is the first";
}

}  // namespace
