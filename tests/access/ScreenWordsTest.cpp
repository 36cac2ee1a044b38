// The screens in words: every control a tap (or a key) can reach on the main screen and in every
// popup has a name of its own (its words, its row's label, or what its picture does), in English
// and Chinese; each step is said in words; the board is described row by row on request (D).
#include "access/AccessFixture.h"
#include "framework/popup/PopupRegistry.h"
#include "game_ui/Announcer.h"
#include "game_ui/ControlNames.h"
#include "game_ui/Lang.h"

namespace {

struct ScreenWordsTest : AccessFixture {
    // "Screen: control" for each reachable control without a name of its own.
    std::vector<std::string> Unnamed(const std::string& screen) {
        std::vector<std::string> out;
        for (engine::Selectable* s : engine::FocusRing::Reachable()) {
            EXPECT_FALSE(ControlNames::Name(s).empty());
            if (!ControlNames::HasOwnName(s)) out.push_back(screen + ": " + s->gameObject()->name());
        }
        return out;
    }
};

TEST_F(ScreenWordsTest, EveryReachableControlOfEveryScreenHasAName) {
    for (const char* language : {"English", "Chinese"}) {
        GameLang::Set(language);
        StartGame();
        std::vector<std::string> unnamed = Unnamed(std::string(language) + " main");
        size_t controls = engine::FocusRing::Reachable().size();
        for (const std::string& name : VektaFramework::PopupRegistry::Names()) {
            if (name == "ClickEffect" || name == "Tips" || !VektaFramework::PopupRegistry::Open(name)) continue;
            d.Seconds(5);
            const auto more = Unnamed(std::string(language) + " " + name);
            unnamed.insert(unnamed.end(), more.begin(), more.end());
            controls += engine::FocusRing::Reachable().size();
            VektaFramework::PopupManager::Instance()->HideAllDialog();
            d.Frames(2);
        }
        EXPECT_GT(controls, 40u);
        std::string all;
        for (const auto& u : unnamed) all += "\n  " + u;
        EXPECT_TRUE(unnamed.empty()) << all;
    }
}

TEST_F(ScreenWordsTest, ControlsSayWhatTheyAreAndHowTheyStand) {
    StartGame();
    ASSERT_TRUE(VektaFramework::PopupRegistry::Open("AccessPopup"));
    d.Seconds(1);
    struct Case {
        const char* object;
        const char* name;
        const char* role;
    } cases[] = {
        {"switchActivate", "Switch control", "switch"},
        {"textSize125", "125 %", "radio"},
        {"scanFaster", "Faster scan +", "button"},
        {"Done", "Done", "button"},
        {"Close", "Close", "button"},
    };
    for (const Case& c : cases) {
        engine::Selectable* s = Control(c.object);
        ASSERT_TRUE(s) << c.object;
        EXPECT_EQ(ControlNames::Name(s), c.name);
        EXPECT_EQ(ControlNames::Role(s), c.role);
    }
    EXPECT_TRUE(ControlNames::Checked(Control("textSize100")));
    EXPECT_FALSE(ControlNames::Checked(Control("switchActivate")));
}

TEST_F(ScreenWordsTest, EachStepIsSaidInWordsAndTheBoardOnRequest) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    // A known board: a red heart and a blue circle in row 1, a yellow star with a green second
    // colour in row 2 (column 9).
    f->ClearMap();
    f->PlaceCell({1, 1}, ColorType::Red, ColorType::None);
    f->PlaceCell({1, 3}, ColorType::Blue, ColorType::None);
    f->PlaceCell({2, 9}, ColorType::Yellow, ColorType::Green);
    const std::string board = Announcer::DescribeBoard(f);
    EXPECT_NE(board.find("Row 1: red heart, empty, blue circle"), std::string::npos) << board;
    EXPECT_NE(board.find("yellow star with green triangle."), std::string::npos) << board;
    EXPECT_NE(board.find("Rows 3 to 10: empty."), std::string::npos) << board;
    EXPECT_NE(board.find("Offered: 1: "), std::string::npos) << board;

    std::vector<std::string> said;
    gameHooks.announce = [&said](const std::string& t) { said.push_back(t); };
    sdltest::Key(d, SDLK_d);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back().rfind("Board from the top.", 0), 0u) << said.back();

    BlockGroup* g = Slot(0);
    ASSERT_TRUE(g);
    const std::string piece = Announcer::PieceWords(g);
    const int column = FirstFit(g);
    const int left = g->Width() == 3 ? column - 1 : column;  // (the piece is gone once dropped)
    sdltest::Key(d, SDLK_1);
    while (picker()->column() < column) sdltest::Key(d, SDLK_RIGHT);
    while (picker()->column() > column) sdltest::Key(d, SDLK_LEFT);
    sdltest::Key(d, SDLK_RETURN);
    Settle();
    ASSERT_FALSE(said.empty());
    std::string want = piece + " into column " + std::to_string(left) + ": ";
    want[0] = static_cast<char>(std::toupper(want[0]));
    EXPECT_EQ(said.back().rfind(want, 0), 0u) << said.back() << " / " << want;
    EXPECT_NE(said.back().find("score " + Announcer::Number(f->score)), std::string::npos) << said.back();
    gameHooks.announce = nullptr;
}

TEST(ScreenWordsNumbers, ThousandsAreSeparated) {
    const std::pair<long long, const char*> cases[] = {{0, "0"}, {999, "999"}, {1240, "1,240"}, {1234567, "1,234,567"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(Announcer::Number(n), text);
}

}  // namespace
