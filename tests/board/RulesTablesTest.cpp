// The rules model against the game around it: its random source draws what the engine's draws,
// and its shipped tables are the settings assets the game loads.
#include <gtest/gtest.h>

#include "board/Catalogue.h"
#include "board/rules/Random.h"
#include "board/rules/Tables.h"
#include "engine/Driver.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace {

// Both sources start from one seed and are drawn in lockstep. The assertions stop at the first
// difference, as every later draw would be out of step too.
TEST(RulesTablesTest, TheRulesRandomSourceDrawsWhatTheEnginesDraws) {
    // Includes the two extremes, zero and all 64 bits set.
    for (std::uint64_t seed : {0ULL, 1ULL, 42ULL, 0xffffffffffffffffULL}) {
        engine::Random::InitState(seed);
        rules::Random r(seed);
        for (int i = 0; i < 200; ++i) {
            // Mixes the kinds of draw on one stream, 50 of each per seed. A kind that used up more
            // of the stream in one source than in the other would shift the draws after it.
            switch (i % 4) {
                case 0: ASSERT_EQ(r.Range(0, 7), engine::Random::Range(0, 7)); break;
                case 1: ASSERT_EQ(r.Range(1, 100), engine::Random::Range(1, 100)); break;
                // Exact equality, with no tolerance: the floats must match to the last bit.
                case 2: ASSERT_EQ(r.Value(), engine::Random::value()); break;
                default: ASSERT_EQ(r.Range(0.0f, 100.0f), engine::Random::Range(0.0f, 100.0f)); break;
            }
        }
    }
}

TEST(RulesTablesTest, TheShippedTablesAreTheSettingsAssets) {
    engine::Driver driver;
    const rules::Tables assets = CatalogueTables();
    const rules::Tables& d = rules::Tables::Defaults();
    // Sizes are asserted before each loop, because the loop indexes the assets by the defaults'
    // count.
    ASSERT_EQ(assets.shapes.size(), d.shapes.size());
    for (size_t i = 0; i < d.shapes.size(); ++i) {
        // Entries are paired by index, so the same shapes in another order would fail as well.
        const auto &a = assets.shapes[i], &b = d.shapes[i];
        EXPECT_TRUE(a.id == b.id && a.type == b.type && a.row == b.row && a.column == b.column &&
                    a.blockGroupHardType == b.blockGroupHardType && a.data == b.data)
            << "shape " << b.id;
    }
    ASSERT_EQ(assets.odds.size(), d.odds.size());
    for (size_t i = 0; i < d.odds.size(); ++i) {
        EXPECT_EQ(assets.odds[i].maxScore, d.odds[i].maxScore);
        EXPECT_EQ(assets.odds[i].ratio, d.odds[i].ratio);
    }
    ASSERT_EQ(assets.rainbows.size(), d.rainbows.size());
    for (size_t i = 0; i < d.rainbows.size(); ++i) {
        const auto &a = assets.rainbows[i], &b = d.rainbows[i];
        EXPECT_TRUE(a.row == b.row && a.column == b.column && a.ratio == b.ratio && a.data == b.data) << "rainbow " << i;
    }
    const auto &a = assets.twoColour, &b = d.twoColour;
    // One expectation covers all six values, so a failure tells that the settings differ but not
    // which one.
    EXPECT_TRUE(a.valueA == b.valueA && a.valueB == b.valueB && a.valueC == b.valueC && a.valueD == b.valueD &&
                a.minScore == b.minScore && a.maxScore == b.maxScore);
    EXPECT_EQ(assets.colourProgressScore, d.colourProgressScore);
    EXPECT_EQ(assets.reviveTimes, d.reviveTimes);
    EXPECT_EQ(assets.refreshesPerGame, d.refreshesPerGame);
    engine::World::Reset();
}

}  // namespace
