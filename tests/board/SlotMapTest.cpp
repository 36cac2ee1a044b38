/*
 * Checks the order in which SlotMap lists its keys as well as plain lookup. Keys come out by the
 * place they occupy, not by value or age, so code that walks the map depends on how places are
 * freed and used again.
 */
#include <gtest/gtest.h>

#include "board/SlotMap.h"

namespace {

std::vector<BoardPos> Keys(const SlotMap<int>& m) { return m.Keys(); }

TEST(SlotMapTest, NewKeysTakeTheMostRecentlyFreedPlace) {
    SlotMap<int> m;
    m.Set({1, 1}, 1);
    m.Set({1, 2}, 2);
    m.Set({1, 3}, 3);
    m.Set({1, 4}, 4);
    m.Remove({1, 2});
    m.Remove({1, 4});
    // (1,4) was freed last, so the first new key goes there, the next into (1,2)'s place.
    m.Set({5, 5}, 5);
    // Both freed places are taken by now, so this key goes to a new place at the end.
    m.Set({6, 6}, 6);
    m.Set({7, 7}, 7);
    EXPECT_EQ(Keys(m), (std::vector<BoardPos>{{1, 1}, {6, 6}, {1, 3}, {5, 5}, {7, 7}}));
}

TEST(SlotMapTest, StoringUnderAPresentKeyKeepsItsPlaceAndClearForgetsPlaces) {
    SlotMap<int> m;
    m.Set({2, 1}, 1);
    m.Set({2, 2}, 2);
    m.Set({2, 1}, 9);
    EXPECT_EQ(Keys(m), (std::vector<BoardPos>{{2, 1}, {2, 2}}));
    EXPECT_EQ(*m.Find({2, 1}), 9);
    // Leaves a freed place behind, so that Clear has one to forget.
    m.Remove({2, 1});
    m.Clear();
    m.Set({3, 3}, 3);
    m.Set({4, 4}, 4);
    EXPECT_EQ(Keys(m), (std::vector<BoardPos>{{3, 3}, {4, 4}}));
    EXPECT_EQ(m.Count(), 2);
}

TEST(SlotMapTest, KeysOutsideTheIndexedGridAreFoundToo) {
    SlotMap<int> m;
    m.Set({100, -50}, 1);
    m.Set({0, 0}, 2);
    EXPECT_TRUE(m.ContainsKey({100, -50}));
    EXPECT_EQ(*m.Find({0, 0}), 2);
    EXPECT_TRUE(m.Remove({100, -50}));
    EXPECT_FALSE(m.ContainsKey({100, -50}));
    // Removing a key that is already gone reports false and is no error.
    EXPECT_FALSE(m.Remove({100, -50}));
}

}  // namespace
