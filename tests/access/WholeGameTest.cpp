// Whole games played to the tally by one way of input each: dragging, tapping only, keys only and
// one switch only. Every game makes the same moves (a greedy choice without chance: the piece and
// column whose cells touch the most cells of their colour, the higher landing and then the lower
// slot and column first), declines the revival with that same input, and ends the same way: the
// tally of the game-over popup with its restart button, the game counted in the record.
#include "access/AccessFixture.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/SwitchScan.h"

namespace {

// Each value is one run of the same test; Play and Decline branch on it, while NextMove never
// looks at it.
enum class Way { Drag, Tap, Keys, Switch };

// Used in failure messages and as the suffix of each test case's name, so the texts must differ
// and hold only letters, digits or underscores. The default branch covers Switch.
const char* Name(Way w) {
    switch (w) {
        case Way::Drag: return "Drag";
        case Way::Tap: return "Tap";
        case Way::Keys: return "Keys";
        default: return "Switch";
    }
}

// The zeros and false stand when StartGame gives no field or a fatal failure stops the game early.
struct End {
    int score = 0, steps = 0, round = 0;
    bool tally = false;
};

class WholeGameTest : public AccessFixture, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        // Only this way turns the scan on: while it is on, a tap anywhere chooses the highlighted
        // item, so the taps of the other ways would not reach the pieces. The minimum scan time
        // keeps the waits in Scan short.
        if (GetParam() == Way::Switch) {
            data().switchControl = true;
            data().scanMs = GameData::kScanMsMin;
        }
    }

    // The move, the same for every way of input.
    bool NextMove(BlockGroup*& g, int& column) {
        // A mark below any real score: a landing in row 10 with no matching neighbour still gives
        // -30.
        int best = -1000000;
        std::vector<std::pair<int, int>> cells;
        for (int slot = 0; slot < 3; ++slot) {
            BlockGroup* p = Slot(slot);
            if (!p) continue;
            for (int c = p->FirstColumn(); c <= p->LastColumn(); ++c) {
                if (!DemoPlayer::Landing(field(), p, c, cells)) continue;
                int value = 0, deepest = 0;
                for (size_t i = 0; i < cells.size(); ++i) {
                    // Relies on Landing listing the cells in the order of the piece's cubes, so
                    // that cell i takes the colour of cube i.
                    const auto [row, col] = cells[i];
                    deepest = std::max(deepest, row);
                    const ColorType colour = p->cubes[i]->blockColor;
                    for (const auto& [dr, dc] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
                        if (Block* n = field()->CellAt({row + dr, col + dc});
                            n && (n->blockColor == colour || colour == ColorType::Colour || n->IsRainbow()))
                            value += 10;
                }
                // Rows count downwards, so a deep landing costs more. Two touches in row 8 give 20
                // - 24 = -4 and lose to one touch in row 4, 10 - 12 = -2.
                value -= deepest * 3;
                // Strictly greater, so on a tie the first one found stays: the lower slot, then
                // the lower column.
                if (value > best) {
                    best = value;
                    g = p;
                    column = c;
                }
            }
        }
        // When false, g and column were left untouched.
        return best > -1000000;
    }

    template <class F>
    bool Scan(F want) {
        SwitchScan* s = SwitchScan::inst.get();
        return d.RunUntil([&] { return s->current() && want(*s->current()); }, 5000);
    }

    // Makes one move and does not wait for it to settle. A failed ASSERT here returns only from
    // this method, so the caller has to ask for fatal failures itself.
    void Play(BlockGroup* g, int column) {
        const int W = g->Width(), slot = g->index;
        switch (GetParam()) {
            case Way::Drag: {
                d.PressWorld(g->transform()->position());
                d.Frame();
                const engine::Vector3 to = DemoPlayer::DropPoint(field(), W, column);
                for (int i = 1; i <= 5; ++i) {
                    // Read anew each frame because the piece moves with the pointer. The fractions
                    // are of the distance still left, and the fifth, 5/5, lands exactly on the
                    // drop point.
                    const engine::Vector3 from = g->transform()->position();
                    d.MoveWorld(from + (to - from) * (static_cast<float>(i) / 5.0f));
                    d.Frame();
                }
                d.ReleaseWorld(to);
                d.Frame();
                break;
            }
            case Way::Tap:
                TapPiece(slot);
                // One tap aims and the next drops, but a piece already over the column drops at
                // the first. The loop therefore ends when nothing is held, and three taps are the
                // limit.
                for (int i = 0; i < 3 && picker()->held(); ++i) TapColumn(W, column);
                break;
            case Way::Keys:
                sdltest::Key(d, SDLK_1 + slot);
                // One arrow press at a time until the aim matches; the limit of ten keeps a stuck
                // aim from looping forever.
                for (int i = 0; i < 10 && picker()->held() && picker()->column() != column; ++i)
                    sdltest::Key(d, picker()->column() < column ? SDLK_RIGHT : SDLK_LEFT);
                sdltest::Key(d, SDLK_RETURN);
                break;
            case Way::Switch:
                ASSERT_TRUE(Scan([g](const SwitchScan::Item& it) { return it.piece.get() == g; }));
                sdltest::Key(d, SDLK_SPACE);
                // The columns join the scan only after the piece is picked, so this wait must
                // follow the first key press.
                ASSERT_TRUE(Scan([column](const SwitchScan::Item& it) { return it.column == column; }));
                sdltest::Key(d, SDLK_SPACE);
                break;
        }
    }

    void Decline(engine::Selectable* noThanks) {
        switch (GetParam()) {
            case Way::Drag:
            case Way::Tap: TapControl(noThanks); break;
            case Way::Keys:
                for (int i = 0; i < 12 && engine::FocusRing::focused() != noThanks; ++i) sdltest::Key(d, SDLK_TAB);
                // Return acts on the focused control, so the ring must be on this button before it
                // is pressed.
                ASSERT_EQ(engine::FocusRing::focused(), noThanks);
                sdltest::Key(d, SDLK_RETURN);
                break;
            case Way::Switch:
                ASSERT_TRUE(Scan([noThanks](const SwitchScan::Item& it) { return it.control.get() == noThanks; }));
                sdltest::Key(d, SDLK_SPACE);
                break;
        }
    }

    static GameOverPopup* Tally() {
        // An open popup whose restart button is still hidden does not count, so callers keep
        // waiting until the button shows.
        for (auto* p : engine::World::FindObjectsOfType<GameOverPopup>())
            if (p->gameObject()->activeInHierarchy() && p->btnStart && p->btnStart->activeSelf()) return p;
        return nullptr;
    }

    End PlayToTheEnd() {
        End end;
        GameField* f = StartGame();
        if (!f) return end;
        // The limit counts waiting turns as well as moves, so a game that hangs still ends, with
        // tally false.
        for (int turn = 0; turn < 400 && !Tally(); ++turn) {
            Settle();
            // Checked before the general popup test below, which only waits and would never answer
            // this offer.
            if (engine::Selectable* noThanks = Control("btnNoThanks")) {
                d.Frames(30);  // the popup has opened
                Decline(noThanks);
                d.RunUntil([] { return Tally() != nullptr; }, 1200);
                continue;
            }
            if (VektaFramework::PopupManager::Instance()->IsShowing()) {
                d.Frames(10);
                continue;
            }
            BlockGroup* g = nullptr;
            int column = 0;
            if (!NextMove(g, column)) {
                d.Frames(10);  // nothing fits: the game is ending
                continue;
            }
            const int before = f->totalStep;
            Play(g, column);
            // Stops here after a failed ASSERT in Play; otherwise the loop would go on with a move
            // that was never made.
            if (::testing::Test::HasFatalFailure()) return end;
            Settle();
            EXPECT_EQ(f->totalStep, before + 1) << Name(GetParam()) << ": the move in turn " << turn << " was not made";
        }
        end.tally = Tally() != nullptr;
        end.score = f->score;
        end.steps = f->totalStep;
        end.round = data().round;
        return end;
    }
};

TEST_P(WholeGameTest, AGameIsPlayedToItsTallyByThisInputAlone) {
    const End end = PlayToTheEnd();
    EXPECT_TRUE(end.tally) << "the game-over tally with its restart button";
    EXPECT_EQ(end.round, 1) << "one finished game";
    EXPECT_GT(end.steps, 5);
    // Every way makes the same moves on the same seed: the same game.
    static std::vector<std::pair<Way, End>> ends;
    // The list is static, so it outlives each case: a run is compared with those before it in the
    // same process, and with itself. A case run alone has nothing else to compare with.
    ends.push_back({GetParam(), end});
    for (const auto& [way, other] : ends) {
        EXPECT_EQ(end.steps, other.steps) << Name(GetParam()) << " against " << Name(way);
        EXPECT_EQ(end.score, other.score) << Name(GetParam()) << " against " << Name(way);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, WholeGameTest, ::testing::Values(Way::Drag, Way::Tap, Way::Keys, Way::Switch),
                         [](const ::testing::TestParamInfo<Way>& i) { return std::string(Name(i.param)); });

}  // namespace
