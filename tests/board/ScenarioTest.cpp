// Worked examples of the rules, played through the simulator (real pieces, drag and board).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "sim/BoardSim.h"

namespace {

using json = nlohmann::json;

// One scenario in JSON with the result it must give. A board cell is written [row, column, first
// colour, second colour], with row 1 at the top. A label is [row, column, colour number, score];
// in the results below the colour number is 3 for a red group, 0 for a blue one and 5 for a group
// that holds a rainbow.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the list and hold nothing
    // but letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string scenario;
    // Members left out of this text are not checked. Arrays are compared in order, so board cells
    // are listed by row and then by column, and the order of labels and sounds counts too. A
    // member named here must be one the simulator writes, because Plays looks it up in a const
    // document, where the key has to exist.
    std::string expected;  // members that must match exactly
};

// A checkerboard of Green and Purple filling rows 1..rows of every column (no two neighbours alike).
std::string Filled(int rows) {
    // The text has no enclosing brackets; the caller puts it between [ and ]. The colour follows
    // the parity of r + c: (1,1) gives 2 and Purple, (1,2) gives 3 and Green. Filled(8) makes 72
    // cells and leaves rows 9 and 10 free.
    std::string s;
    // The comma goes in front of a cell, and s is empty just for the first one, so the list
    // neither starts nor ends with a comma.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 9; ++c)
            s += std::string(s.empty() ? "" : ",") + "[" + std::to_string(r) + "," + std::to_string(c) + ",\"" +
                 ((r + c) % 2 ? "Green" : "Purple") + "\",\"None\"]";
    return s;
}

// A bare member without braces, pasted between commas into a scenario. The second piece matters:
// after slot 0 is dropped the Blue single is still on offer, so the offer is not used up and no
// new line pushes the board down before the result is read.
const std::string kTwoSingles = R"("offer":[{"slot":0,"id":1,"colors":["Red"]},{"slot":1,"id":1,"colors":["Blue"]}])";

// Scoring, worked through: in TwoColourCellTurnsToItsSecondColourAndMatchesAgain the Red lands at
// (1,3) and completes (1,1) to (1,3) for 10. The cell at (1,2) then turns Blue and joins (2,2) and
// (3,2), which gives 15 more at combo 2, so the score is 25 and 3 + 3 = 6 blocks are counted. A
// rainbow at (1,3) between two Reds and two Blues also completes two groups, but at the same time:
// 10 + 10 = 20, combo 1, and five blocks because the shared cell counts once.
std::vector<Case> Cases() {
    // Rising, worked through: the loose pair in row 5 could rise 3 rows in column 1 but just 1 in
    // column 2, where row 3 is taken, so both cells stop in row 4. In
    // CellUnderAMovingGroupRisesByThatGroupsDistanceThenCloses the cells in rows 4 and 5 rise by 2
    // to rows 2 and 3; the cell in row 7 rises by the same 2 to row 5 and then closes the gap to
    // row 4.
    return {
        {"OneCellInAnEmptyColumnLandsInRow1",
         R"({"colorIndex":1,"board":[[1,1,"Green","None"]],)" + kTwoSingles + R"(,"actions":[{"drop":{"slot":0,"column":5}}]})",
         R"({"board":[[1,1,"Green","None"],[1,5,"Red","None"]],"score":0,"combo":0,"isMoving":false,"totalStep":1,
             "sounds":["catch_block","putdown_block"],"offer":[{"slot":1,"id":1,"colors":["Blue"]}]})"},
        {"OneCellStopsUnderTheLowestCellOfItsColumn",
         R"({"colorIndex":1,"board":[[1,5,"Green","None"],[2,5,"Purple","None"],[3,5,"Green","None"],[4,5,"Purple","None"],
             [5,5,"Green","None"],[6,5,"Purple","None"],[6,4,"Green","None"]],)" +
             kTwoSingles + R"(,"actions":[{"drop":{"slot":0,"column":4}}]})",
         R"({"board":[[1,5,"Green","None"],[2,5,"Purple","None"],[3,5,"Green","None"],[4,5,"Purple","None"],
             [5,5,"Green","None"],[6,4,"Green","None"],[6,5,"Purple","None"],[7,4,"Red","None"]]})"},
        {"LShapedPieceStopsUnderItsFurthestColumn",
         R"({"colorIndex":1,"board":[[1,4,"Green","None"],[2,4,"Purple","None"],[1,6,"Green","None"],[2,6,"Purple","None"],
             [3,6,"Green","None"],[4,6,"Purple","None"],[5,6,"Green","None"]],
             "offer":[{"slot":0,"id":12,"colors":["Blue","Yellow","Red","Blue"]},{"slot":1,"id":1,"colors":["Blue"]}],
             "actions":[{"drop":{"slot":0,"column":5}}]})",
         R"({"board":[[1,4,"Green","None"],[1,6,"Green","None"],[2,4,"Purple","None"],[2,6,"Purple","None"],
             [3,6,"Green","None"],[4,6,"Purple","None"],[5,4,"Blue","None"],[5,6,"Green","None"],
             [6,4,"Yellow","None"],[6,5,"Red","None"],[6,6,"Blue","None"]],"score":0})"},
        {"ThreeRedInARowAreRemoved",
         R"({"colorIndex":1,"board":[[1,1,"Red","None"],[1,2,"Red","None"],[1,5,"Green","None"]],)" + kTwoSingles +
             R"(,"actions":[{"drop":{"slot":0,"column":3}}]})",
         R"({"board":[[1,5,"Green","None"]],"score":10,"onceScore":10,"combo":1,"destoryBlocks":3,"labels":[[1,2,3,10]],
             "sounds":["catch_block","putdown_block","crush01"]})"},
        {"RainbowBetweenRedAndBlueCompletesTwoGroups",
         R"({"colorIndex":1,"board":[[1,1,"Red","None"],[1,2,"Red","None"],[1,4,"Blue","None"],[1,5,"Blue","None"],
             [1,7,"Green","None"]],"offer":[{"slot":0,"rainbow":0},{"slot":1,"id":1,"colors":["Yellow"]}],
             "actions":[{"drop":{"slot":0,"column":3}}]})",
         R"({"board":[[1,7,"Green","None"]],"score":20,"combo":1,"destoryBlocks":5,"labels":[[1,4,5,10],[1,2,5,10]],
             "sounds":["catch_block","putdown_block","crush_colour"]})"},
        {"RedRainbowRedIsOneGroupLabelledRainbow",
         R"({"colorIndex":1,"board":[[1,1,"Red","None"],[1,3,"Red","None"],[1,7,"Green","None"]],
             "offer":[{"slot":0,"rainbow":0},{"slot":1,"id":1,"colors":["Yellow"]}],"actions":[{"drop":{"slot":0,"column":2}}]})",
         R"({"board":[[1,7,"Green","None"]],"score":10,"destoryBlocks":3,"labels":[[1,2,5,10]]})"},
        {"TwoColourCellTurnsToItsSecondColourAndMatchesAgain",
         R"({"colorIndex":1,"board":[[1,1,"Red","None"],[1,2,"Red","Blue"],[2,2,"Blue","None"],[3,2,"Blue","None"],
             [1,5,"Green","None"]],)" +
             kTwoSingles + R"(,"actions":[{"drop":{"slot":0,"column":3}}]})",
         R"({"board":[[1,5,"Green","None"]],"score":25,"combo":2,"maxCombo":2,"destoryBlocks":6,
             "labels":[[1,2,3,10],[1,2,0,15]],"sounds":["catch_block","putdown_block","crush01","crush02"]})"},
        {"TwoColourCellWithoutASecondMatchStays",
         R"({"colorIndex":1,"board":[[1,1,"Red","None"],[1,2,"Red","Blue"],[1,5,"Green","None"]],)" + kTwoSingles +
             R"(,"actions":[{"drop":{"slot":0,"column":3}}]})",
         R"({"board":[[1,2,"Blue","None"],[1,5,"Green","None"]],"score":10,"combo":1,"destoryBlocks":3})"},
        {"PairBesideThePlacedCellIsNotRemoved",
         R"({"colorIndex":1,"board":[[1,1,"Red","None"],[1,5,"Green","None"]],)" + kTwoSingles +
             R"(,"actions":[{"drop":{"slot":0,"column":2}}]})",
         R"({"board":[[1,1,"Red","None"],[1,2,"Red","None"],[1,5,"Green","None"]],"score":0,"combo":0,"labels":[]})"},
        {"LooseCellRisesUnderItsColumn",
         R"({"colorIndex":1,"board":[[1,3,"Green","None"],[6,3,"Purple","None"],[1,9,"Green","None"]],)" + kTwoSingles +
             R"(,"actions":[{"drop":{"slot":0,"column":9}}]})",
         R"({"board":[[1,3,"Green","None"],[1,9,"Green","None"],[2,3,"Purple","None"],[2,9,"Red","None"]]})"},
        {"LooseCellRisesToRow1",
         R"({"colorIndex":1,"board":[[4,2,"Purple","None"],[1,9,"Green","None"]],)" + kTwoSingles +
             R"(,"actions":[{"drop":{"slot":0,"column":9}}]})",
         R"({"board":[[1,2,"Purple","None"],[1,9,"Green","None"],[2,9,"Red","None"]]})"},
        {"LoosePairRisesAsFarAsItsTightestColumn",
         R"({"colorIndex":1,"board":[[1,1,"Green","None"],[1,2,"Purple","None"],[2,2,"Green","None"],[3,2,"Purple","None"],
             [5,1,"Yellow","None"],[5,2,"Blue","None"],[1,9,"Green","None"]],)" +
             kTwoSingles + R"(,"actions":[{"drop":{"slot":0,"column":9}}]})",
         R"({"board":[[1,1,"Green","None"],[1,2,"Purple","None"],[1,9,"Green","None"],[2,2,"Green","None"],
             [2,9,"Red","None"],[3,2,"Purple","None"],[4,1,"Yellow","None"],[4,2,"Blue","None"]]})"},
        {"CellUnderAMovingGroupRisesByThatGroupsDistanceThenCloses",
         R"({"colorIndex":1,"board":[[1,5,"Red","None"],[4,5,"Blue","None"],[5,5,"Yellow","None"],[7,5,"Red","None"],
             [1,9,"Green","None"]],)" +
             kTwoSingles + R"(,"actions":[{"drop":{"slot":0,"column":9}}]})",
         R"({"board":[[1,5,"Red","None"],[1,9,"Green","None"],[2,5,"Blue","None"],[2,9,"Red","None"],[3,5,"Yellow","None"],
             [4,5,"Red","None"]]})"},
        {"PlacedPieceUnderAnAnchoredCellStays",
         R"({"colorIndex":1,"board":[[1,3,"Green","None"],[1,4,"Purple","None"],[1,5,"Purple","None"],[2,4,"Green","None"],
             [2,5,"Green","None"],[3,4,"Red","None"],[3,5,"Red","None"]],
             "offer":[{"slot":0,"id":3,"colors":["Blue","Red"]},{"slot":1,"id":1,"colors":["Blue"]}],
             "actions":[{"drop":{"slot":0,"column":3}}]})",
         R"({"board":[[1,3,"Green","None"],[1,4,"Purple","None"],[1,5,"Purple","None"],[2,3,"Blue","None"],
             [2,4,"Green","None"],[2,5,"Green","None"]],"score":10})"},
        // The lower part of the piece meets the upper part, which stays (distance 0): it closes the
        // gap and never leaves the board.
        {"LowerPartOfThePieceClosesUpUnderAPartThatStays",
         R"({"colorIndex":1,"board":[[1,4,"Green","None"],[1,5,"Purple","None"],[1,6,"Green","None"]],
             "offer":[{"slot":0,"shape":{"row":3,"column":3,"data":[1,1,1,0,0,1,1,0,1]},
                       "colors":["Red","Blue","Red","Blue","Yellow","Red"]},{"slot":1,"id":1,"colors":["Blue"]}],
             "actions":[{"drop":{"slot":0,"column":5}}]})",
         R"({"board":[[1,4,"Green","None"],[1,5,"Purple","None"],[1,6,"Green","None"],[2,4,"Red","None"],
             [2,5,"Blue","None"],[2,6,"Red","None"],[3,4,"Yellow","None"],[3,6,"Blue","None"],[4,6,"Red","None"]]})"},
        {"LastPieceLeavingACellInRow10EndsTheGame",
         R"({"colorIndex":1,"board":[[1,1,"Green","None"],[2,1,"Purple","None"],[3,1,"Green","None"],[4,1,"Purple","None"],
             [5,1,"Green","None"],[6,1,"Purple","None"],[7,1,"Green","None"],[8,1,"Purple","None"],[9,1,"Green","None"]],
             "offer":[{"slot":0,"id":1,"colors":["Red"]}],"actions":[{"drop":{"slot":0,"column":1}}]})",
         R"({"popups":["RevivalPopup"],"isMoving":true,"offer":[]})"},
        {"NoPlaceForTheRestOfTheOfferEndsTheGame",
         R"({"colorIndex":1,"board":[)" + Filled(8) +
             R"(],"offer":[{"slot":0,"id":1,"colors":["Red"]},{"slot":1,"id":4,"colors":["Red","Blue","Red"]}],
             "actions":[{"drop":{"slot":0,"column":1}}]})",
         R"({"popups":["RevivalPopup"],"isMoving":true,"totalStep":1})"},
        {"AnIllegalDropReturnsThePiece",
         R"({"colorIndex":1,"board":[)" + Filled(8) +
             R"(],"offer":[{"slot":0,"id":4,"colors":["Red","Blue","Red"]},{"slot":1,"id":1,"colors":["Red"]}],
             "actions":[{"drop":{"slot":0,"column":5}}]})",
         R"({"totalStep":0,"isMoving":false,"popups":[],"sounds":["catch_block","drop_fail"],
             "offer":[{"slot":0,"id":4,"colors":["Red","Blue","Red"]},{"slot":1,"id":1,"colors":["Red"]}]})"},
        {"UsingUpTheOfferBringsANewOfferAndALine",
         R"({"seed":5,"colorIndex":1,"board":[[1,5,"Green","None"]],"offer":[{"slot":0,"id":1,"colors":["Red"]}],
             "actions":[{"drop":{"slot":0,"column":1}}]})",
         R"({"isMoving":false,"totalStep":1,"popups":[],"sounds":["catch_block","putdown_block","new_line"]})"},
    };
}

class ScenarioTest : public ::testing::TestWithParam<Case> {
protected:
    // GoogleTest calls this after a failed ASSERT as well, so a case that stops early does not
    // hand its world to the next one.
    void TearDown() override { engine::World::Reset(); }
};

TEST_P(ScenarioTest, Plays) {
    const Case& c = GetParam();
    auto r = BoardSim::RunScenario(c.scenario);
    // Status 0 means the scenario was read and played, not that each drop succeeded:
    // AnIllegalDropReturnsThePiece passes here too and shows its refusal in the sounds and the
    // unchanged offer. Any other status stops the case, since there is no result to compare.
    ASSERT_EQ(r.status, 0) << r.json;
    const json out = json::parse(r.json);
    const json want = json::parse(c.expected);
    // EXPECT lets the loop go on after a mismatch, so one run reports each member that differs.
    for (auto& [key, value] : want.items()) EXPECT_EQ(out[key], value) << key << "\nfull output: " << r.json;
}

// The last argument turns a case into its test name, for example
// Rules/ScenarioTest.Plays/LooseCellRisesToRow1, so a single rule can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Rules, ScenarioTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ScenarioRunTest, SameScenarioSameOutput) {
    // Neither a board nor an offer is given, so the run has to make both itself, and the drops
    // from slots 0, 1 and 2 depend on what it made. The refresh and the wait put later steps under
    // the same check.
    const std::string s = R"({"seed":9,"actions":[{"drop":{"slot":0,"column":5}},{"drop":{"slot":1,"column":4}},
        {"drop":{"slot":2,"column":6}},{"refresh":true},{"wait":0.5}]})";
    // The two runs follow each other with no reset in between, so the test also catches state that
    // the first run leaves behind for the second.
    auto a = BoardSim::RunScenario(s);
    auto b = BoardSim::RunScenario(s);
    // Compares the raw text, so the order of members and the form of numbers must agree as well as
    // the values.
    EXPECT_EQ(a.json, b.json);
}

TEST(ScenarioRunTest, NewLineAfterTheOfferIsUsedUpShiftsTheBoardDown) {
    // The Red lands at (1,1) and empties the offer. That brings the new line, which moves the
    // Green cell from (1,5) to (2,5).
    auto r = BoardSim::RunScenario(R"({"seed":5,"colorIndex":1,"board":[[1,5,"Green","None"]],
        "offer":[{"slot":0,"id":1,"colors":["Red"]}],"actions":[{"drop":{"slot":0,"column":1}}]})");
    ASSERT_EQ(r.status, 0) << r.json;
    const json out = json::parse(r.json);
    // Nine new cells in row 1; the old row 1 is row 2 now.
    int row1 = 0;
    bool shifted = false;
    // The scenario does not fix the colours of the new line, so its cells are counted and not
    // compared; nine of them fill the row. The Green cell is looked up by place and colour to show
    // that the old row moved as it was.
    for (auto& cell : out["board"]) {
        if (cell[0] == 1) ++row1;
        if (cell[0] == 2 && cell[1] == 5 && cell[2] == "Green") shifted = true;
    }
    EXPECT_EQ(row1, 9);
    EXPECT_TRUE(shifted) << r.json;
    // The used-up offer has been replaced by a full one, with a piece for each of the slots 0 to
    // 2.
    EXPECT_EQ(out["offer"].size(), 3u);
}

// An error here is something other than a refused drop. A piece that finds no room under the cells
// is returned with status 0, while input that cannot be read, an empty slot or a column where the
// piece does not fit on the board gives status 2.
TEST(ScenarioRunTest, UnreadableScenariosAndImpossibleActionsAreErrors) {
    // Several entries lie one step from a legal one: row 0 where rows start at 1, slot 3 where
    // slots end at 2, id 2 with one colour where it takes two. The drops near the end are readable
    // but cannot be played: slot 1 is empty, id 5 does not fit at column 1, nor id 2 at column 9.
    const char* bad[] = {
        "not json",
        R"([1,2])",
        R"({"board":[[1,1,"Pink","None"]]})",
        R"({"board":[[0,1,"Red","None"]]})",
        R"({"board":[[1,1,"Red","None"],[1,1,"Blue","None"]]})",
        R"({"colorIndex":9})",
        R"({"offer":[{"slot":3,"id":1,"colors":["Red"]}]})",
        R"({"offer":[{"slot":0,"id":999,"colors":["Red"]}]})",
        R"({"offer":[{"slot":0,"id":2,"colors":["Red"]}]})",
        R"({"offer":[{"slot":0,"shape":{"row":1,"column":4,"data":[1,1,1,1]},"colors":["Red","Red","Red","Red"]}]})",
        R"({"offer":[{"slot":0,"rainbow":42}]})",
        R"({"offer":[{"slot":0,"id":1,"colors":["Red"]}],"actions":[{"drop":{"slot":1,"column":3}}]})",
        R"({"offer":[{"slot":0,"id":5,"colors":["Red","Blue","Red"]}],"actions":[{"drop":{"slot":0,"column":1}}]})",
        R"({"offer":[{"slot":0,"id":2,"colors":["Red","Blue"]}],"actions":[{"drop":{"slot":0,"column":9}}]})",
        R"({"actions":[{"jump":true}]})",
    };
    for (const char* s : bad) {
        auto r = BoardSim::RunScenario(s);
        EXPECT_EQ(r.status, 2) << s << " -> " << r.json;
        const json out = json::parse(r.json);
        // An error still has to be a JSON object with a message in it. The contains test comes
        // first because the later lookups need the key to exist.
        EXPECT_TRUE(out.contains("error") && out["error"].is_string() && !out["error"].get<std::string>().empty()) << s;
    }
}

TEST(ScenarioRunTest, InlineShapesTakeIdsAboveTheCatalogue) {
    // The shape is three columns wide with a hole in the middle. Dropped at column 5 it covers
    // columns 4 to 6, and the colours go to the filled places in order: Red to column 4, Blue to
    // column 6. Column 5 stays empty, so two colours are enough.
    auto r = BoardSim::RunScenario(R"({"colorIndex":1,"board":[[1,1,"Green","None"]],
        "offer":[{"slot":0,"shape":{"row":1,"column":3,"data":[1,0,1]},"colors":["Red","Blue"]},{"slot":1,"id":1,"colors":["Red"]}],
        "actions":[{"drop":{"slot":0,"column":5}}]})");
    ASSERT_EQ(r.status, 0) << r.json;
    const json out = json::parse(r.json);
    EXPECT_EQ(out["board"], json::parse(R"([[1,1,"Green","None"],[1,4,"Red","None"],[1,6,"Blue","None"]])"));
}

}  // namespace
