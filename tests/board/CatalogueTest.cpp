/*
 * Checks the shipped shape, odds and rainbow data against the limits that the draws and lookups
 * lean on, then checks those lookups and draws themselves. Tests of shipped data read the shared
 * objects behind Instance(), while tests of exact results mostly fill a local table, so new
 * shipped numbers leave them alone. Draws are random, so they are repeated or given weights that
 * leave one outcome. One test loads malformed text and expects it repaired.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <sstream>

#include "board/Catalogue.h"
#include "engine/Driver.h"
#include "engine/Random.h"
#include "engine/World.h"

using namespace MainProject;

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { engine::World::Reset(); }
    engine::Driver driver;
};

// Splits a ratio string at commas; the weight at index i belongs to groups[i]. An empty part
// counts as 0 so that later weights keep their place: "0,,100" gives 0, 0, 100. Text that is not a
// number makes std::stoi throw.
std::vector<int> Weights(const std::string& ratio) {
    std::vector<int> out;
    std::stringstream ss(ratio);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(part.empty() ? 0 : std::stoi(part));
    return out;
}

TEST_F(CatalogueTest, ShippedShapesMeetWhatTheRulesExpect) {
    auto* data = BlockGroupsData::Instance();
    ASSERT_GE(data->groups.size(), 16u);
    for (size_t i = 0; i < data->groups.size(); ++i) {
        const auto& g = data->groups[i];
        EXPECT_EQ(g.id, static_cast<int>(i) + 1) << "ids follow list order";
        EXPECT_GE(g.column, 1);
        EXPECT_LE(g.column, 3) << "shape " << g.id;
        EXPECT_LE(g.row, 4) << "shape " << g.id;
        EXPECT_GE(g.CellCount(), 1);
        // Every column and row of the bounding box holds a cell.
        for (int c = 0; c < g.column; ++c) {
            bool any = false;
            for (int r = 0; r < g.row; ++r) any |= g.Cell(r, c);
            EXPECT_TRUE(any) << "shape " << g.id << " column " << c;
        }
    }
    const std::pair<int, int> minCells[] = {{1, 1}, {5, 3}, {16, 6}, {10, 4}, {11, 4}, {12, 3}, {15, 5}};
    for (auto [id, cells] : minCells) {
        ASSERT_NE(data->GetGroupData(id), nullptr) << id;
        if (id == 1 || id == 5 || id == 16)
            EXPECT_EQ(data->GetGroupData(id)->CellCount(), cells) << id;
        else
            EXPECT_GE(data->GetGroupData(id)->CellCount(), cells) << id;
    }
}

TEST_F(CatalogueTest, ShippedOddsRisingRowsThatReach99) {
    auto* w = BlockTypeWeight::Instance();
    const size_t n = BlockGroupsData::Instance()->groups.size();
    ASSERT_FALSE(w->weightList.empty());
    for (size_t i = 1; i < w->weightList.size(); ++i) EXPECT_LT(w->weightList[i - 1].maxScore, w->weightList[i].maxScore);
    // A score above the last bound finds no row, so the last bound is the largest 32-bit int and
    // leaves no score uncovered.
    EXPECT_EQ(w->weightList.back().maxScore, 2147483647);
    for (auto& row : w->weightList) {
        auto weights = Weights(row.ratio);
        ASSERT_LE(weights.size(), n);
        // A draw beyond the sum of a row yields no shape, as the GetID test below shows with a sum
        // of 50; a sum of 99 covers the draw.
        EXPECT_GE(std::accumulate(weights.begin(), weights.end(), 0), 99) << row.maxScore;
    }
    // Early rows favour small shapes: the first row gives most of its weight to shapes of up to three cells.
    auto first = Weights(w->weightList.front().ratio);
    int small = 0;
    for (size_t i = 0; i < first.size(); ++i)
        if (BlockGroupsData::Instance()->groups[i].CellCount() <= 3) small += first[i];
    EXPECT_GE(small, 80);
}

TEST_F(CatalogueTest, ShippedRainbowAndSecondColourAssets) {
    auto* c = ColorBlockData::Instance();
    ASSERT_FALSE(c->groups.empty());
    float sum = 0;
    for (auto& g : c->groups) sum += g.ratio;
    EXPECT_GE(sum, 1.0f);
    EXPECT_EQ(c->groups[0].CellCount(), 1);
    EXPECT_GT(c->colourProgressScore, 0);
    auto* t = TwoColorBlockWeight::Instance();
    EXPECT_GE(t->ratioFormula.minScore, 300);
    EXPECT_EQ(t->GetRatio(t->ratioFormula.minScore), 0.0f);
    EXPECT_GT(t->GetRatio(t->ratioFormula.minScore + 1), 0.0f);
    EXPECT_LT(t->GetRatio(1000000), 100.0f);
}

TEST_F(CatalogueTest, GetWeightPicksTheFirstRowAtOrAboveTheScore) {
    BlockTypeWeight w;
    // Row 1: everything on shape 1; row 2: everything on shape 2.
    w.weightList = {{100, "100"}, {200, "0,100"}};
    for (int i = 0; i < 20; ++i) {
        // GetWeight draws three shapes at once. With the whole weight on one shape the draw has a
        // single outcome, so exact values can be compared.
        EXPECT_EQ(w.GetWeight(100), (std::array<int, 3>{1, 1, 1}));
        EXPECT_EQ(w.GetWeight(101), (std::array<int, 3>{2, 2, 2}));
    }
    EXPECT_EQ(w.GetWeight(201), (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(CatalogueTest, GetIdFoldsTheLastPercentIntoTheShapesBefore) {
    BlockTypeWeight w;
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) seen[w.GetID({"30", "30", "40"})]++;
    // The size is checked first because operator[] on the next line would insert a missing key.
    // With weights 30 and 40, about 900 and 1200 of the 3000 draws are expected, a gap far wider
    // than chance.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(seen[3], seen[1]);
    // A short row whose sum stays below the draw yields no shape; junk counts nothing.
    std::set<int> ids;
    for (int i = 0; i < 500; ++i) ids.insert(w.GetID({"50", "x"}));
    EXPECT_EQ(ids, (std::set<int>{1, -1}));
    EXPECT_EQ(w.GetID({" 99 "}), 1);
}

TEST_F(CatalogueTest, RainbowEntriesAreAddressedByIndexAndADrawWritesTheIndex) {
    ColorBlockData c;
    c.groups.resize(3);
    // The id differs from the index, so the checks show that lookup ignores it and that GetID
    // overwrites it with 2.
    c.groups[2].id = 7;
    c.groups[2].ratio = 1.0f;
    EXPECT_EQ(c.GetGroupData(2), &c.groups[2]);
    EXPECT_EQ(c.GetGroupData(3), nullptr);
    EXPECT_EQ(c.GetGroupData(-1), nullptr);
    EXPECT_EQ(c.GetID(), 2);
    EXPECT_EQ(c.groups[2].id, 2);
    ColorBlockData empty;
    EXPECT_EQ(empty.GetGroupData(), nullptr);
}

TEST_F(CatalogueTest, SecondColourFormula) {
    TwoColorBlockWeight t;
    t.ratioFormula = {0.01f, 100.0f, 2.0f, 1.5f, 500, 1000};
    EXPECT_EQ(t.GetRatio(500), 0.0f);
    EXPECT_EQ(t.GetRatio(400), 0.0f);
    // The wave's argument is (600 - 500) / 100 = 1, so the result is (6 + 2 + 0.841) * 1.5, about
    // 13.26. At 100000 the linear part stays at 0.01 * 1000 = 10, while the wave's argument grows
    // to 995.
    EXPECT_FLOAT_EQ(t.GetRatio(600), (0.01f * 600 + 2.0f + std::sin(1.0f)) * 1.5f);
    // Far above maxScore only the wave still changes.
    EXPECT_FLOAT_EQ(t.GetRatio(100000), (0.01f * 1000 + 2.0f + std::sin(995.0f)) * 1.5f);
    // valueB divides the wave's argument; at 0 the wave is left out, giving (6 + 2) * 1.5 = 12.
    t.ratioFormula.valueB = 0;
    EXPECT_FLOAT_EQ(t.GetRatio(600), (0.01f * 600 + 2.0f) * 1.5f);
}

TEST_F(CatalogueTest, ShapeQueries) {
    auto* data = BlockGroupsData::Instance();
    EXPECT_EQ(data->GetGroupData(-1), nullptr);
    EXPECT_TRUE(data->GetGroupsById(999).empty());
    for (auto* g : data->GetGroupsById(3)) EXPECT_EQ(g->type, data->GetGroupData(3)->type);
    for (auto* g : data->GetRevivalGroup()) EXPECT_LE(static_cast<int>(g->blockGroupHardType), 1);
    for (auto* g : data->GetRefreshGroup()) EXPECT_LE(static_cast<int>(g->blockGroupHardType), 2);
    for (int i = 0; i < 50; ++i) {
        // true limits the draw to the listed ids, false leaves them out; a single draw could pass
        // by luck, hence the loop.
        const int id = data->GetRandomData({4, 5}, true)->id;
        EXPECT_TRUE(id == 4 || id == 5) << id;
        EXPECT_NE(data->GetRandomData({1}, false)->id, 1);
    }
    EXPECT_EQ(data->GetRandomData({999}, true), nullptr);
    auto types = data->GetBlockTypeList(BlockGroupHardType::A);
    EXPECT_EQ(std::set<int>(types.begin(), types.end()).size(), types.size());
}

TEST_F(CatalogueTest, MalformedShapesAreRepairedWithAnError) {
    auto obj = engine::ScriptableObject::FromText(
        "BlockGroupsData",
        R"({"groups":[{"id":1,"row":2,"column":2,"data":[1,1,1]},{"id":2,"row":1,"column":5,"data":[1,1,1,1,1]}]})",
        "BlockGroupsData");
    auto* d = dynamic_cast<BlockGroupsData*>(obj.get());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->groups.size(), 2u);
    // Three values for a 2 by 2 shape are filled up to four with an empty cell, so the count stays
    // 3.
    EXPECT_EQ(d->groups[0].data.size(), 4u);
    EXPECT_EQ(d->groups[0].CellCount(), 3);
    EXPECT_EQ(d->groups[1].column, 3);
    EXPECT_EQ(d->groups[1].CellCount(), 3);
}

}  // namespace
