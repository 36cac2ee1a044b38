// The day's board: day numbers of calendar dates, one seed and colour set per day, and the code a
// friend types or pastes to play the same board.
#include <gtest/gtest.h>

#include <set>

#include "board/runs/DailyBoard.h"

using namespace runs;

namespace {

// Day numbers count from 1 January 1970 as day 0, so the day before it is -1. 2100 is no leap
// year: its 28 February has a number and its 29 February has none.
TEST(DailyBoardTest, DayNumbersOfCalendarDates) {
    struct Case {
        int y, m, d;
        // Empty for a date that does not exist, which must be refused and not rolled over into the
        // next month.
        std::optional<int> day;
    };
    const Case cases[] = {
        {1970, 1, 1, 0},
        {1969, 12, 31, -1},
        {2000, 3, 1, 11017},
        {2024, 2, 29, 19782},
        {2100, 2, 28, 47540},
        {2023, 2, 29, std::nullopt},
        {2100, 2, 29, std::nullopt},
        {2024, 13, 1, std::nullopt},
        {2024, 4, 31, std::nullopt},
        {2024, 0, 10, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
    // Steps of 37 days from 1967 to 2134 land on ever-changing days and months, on both sides of
    // day 0.
    for (int day = -800; day < 60000; day += 37) EXPECT_EQ(ParseDayText(DayText(day)), day) << DayText(day);
    EXPECT_EQ(DayText(19782), "2024-02-29");
    EXPECT_EQ(ParseDayText("2024/02/29 23:59:59"), 19782);  // the record's date form
    EXPECT_EQ(ParseDayText("2024-2-29"), std::nullopt);
    // Compared with DayNumber and not with a literal, so the parser and the calendar must agree as
    // far back as year 1.
    EXPECT_EQ(ParseDayText("0001/01/01 00:00:00"), DayNumber(1, 1, 1));
    // Ten characters, as long as "2024-02-29", so the length alone cannot refuse it.
    EXPECT_EQ(ParseDayText("garbage!!!"), std::nullopt);
}

TEST(DailyBoardTest, EachDayHasItsOwnBoardTheSameEverywhere) {
    std::set<std::uint64_t> seeds;
    int colourCount[7] = {};
    for (int day = 19000; day < 19700; ++day) {
        const DailyBoard b = DailyBoardOf(day);
        EXPECT_EQ(b, DailyBoardOf(day));
        EXPECT_EQ(b.day, day);
        EXPECT_LT(b.seed, std::uint64_t{1} << 40);
        // These two bounds assert, because colorSet indexes the seven counters below and a value
        // outside 0 to 6 would write past them.
        ASSERT_GE(b.colorSet, 0);
        ASSERT_LE(b.colorSet, 6);
        ++colourCount[b.colorSet];
        seeds.insert(b.seed);
    }
    // 700 days gave 700 different seeds, so no two days in the range share a board.
    EXPECT_EQ(seeds.size(), 700u);
    for (int c : colourCount) EXPECT_GT(c, 50);  // every set comes round
    // A seed mixed elsewhere is cut to the code's 40 bits and gives its colour set the same way.
    const DailyBoard mixed = DailyBoardFromSeed(5, ~0ull);
    // Of the 64 set bits only the low 40 remain.
    EXPECT_EQ(mixed.seed, (std::uint64_t{1} << 40) - 1);
    // Days 5 and 9 differ but the cut seed is the same, so the colour set must come from those 40
    // bits and not from the day or the lost bits.
    EXPECT_EQ(mixed.colorSet, DailyBoardFromSeed(9, mixed.seed).colorSet);
}

TEST(DailyBoardTest, ACodeCarriesTheBoardAndCatchesSlips) {
    for (std::uint64_t seed : std::vector<std::uint64_t>{0, 1, 0xFFFFFFFFFFull, 0x123456789Aull, DailyBoardOf(20000).seed}) {
        for (int colours = 0; colours < 7; ++colours) {
            const std::string code = SeedCode(seed, colours);
            // Eleven symbols in groups of 4, 4 and 3, with hyphens at indexes 4 and 9.
            ASSERT_EQ(code.size(), 13u);
            EXPECT_EQ(code[4], '-');
            EXPECT_EQ(code[9], '-');
            auto back = FindSeedCode(code);
            ASSERT_TRUE(back) << code;
            EXPECT_EQ(back->seed, seed);
            EXPECT_EQ(back->colorSet, colours);
        }
    }
    const std::string code = SeedCode(0x5A5A5A5A5Aull, 3);
    // Digits and capitals without I, L, O and U: 32 symbols, so each place in the code gets 31
    // wrong ones.
    const std::string symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-') continue;
        for (char s : symbols) {
            if (s == code[i]) continue;
            std::string typo = code;
            typo[i] = s;
            EXPECT_FALSE(FindSeedCode(typo)) << typo;  // every mistyped symbol is caught
        }
        // The next symbol, stepping over a hyphen: from index 3 it is 5. At the last index the
        // test looks at the symbol itself, so nothing past the end is read.
        const size_t next = code[i + 1 < code.size() ? i + 1 : i] == '-' ? i + 2 : i + 1;
        // Swaps stay within the first two groups, at most seven pairs. Equal neighbours are left
        // out, since swapping them gives the same valid code.
        if (next < 9 && code[i] != code[next]) {
            std::string swapped = code;
            std::swap(swapped[i], swapped[next]);
            EXPECT_FALSE(FindSeedCode(swapped)) << swapped;  // so is a swap of neighbours
        }
    }
}

TEST(DailyBoardTest, ACodeIsFoundInWhateverThePlayerPastes) {
    const std::string code = SeedCode(0xABCDE12345ull, 5);
    std::string lower = code;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string bare;
    for (char c : code)
        if (c != '-') bare += c;
    std::string looks = code;  // 1 and 0 typed as the letters they look like
    for (char& c : looks) c = c == '1' ? 'l' : c == '0' ? 'O' : c;
    const std::string pastes[] = {
        code,
        lower,
        bare,
        looks,
        "Tumblestack daily 2025-03-14\nScore 1234\n●▲◆\nPlay this board: " + code + "\n",
        "  " + code.substr(0, 4) + " " + code.substr(5, 4) + " " + code.substr(10) + "  ",
    };
    for (const auto& p : pastes) {
        auto got = FindSeedCode(p);
        ASSERT_TRUE(got) << p;
        EXPECT_EQ(got->seed, 0xABCDE12345ull) << p;
        EXPECT_EQ(got->colorSet, 5) << p;
    }
    // "0000-0000-001" has the full 4-4-3 form, so its content must refuse it, and "Tumblestack"
    // has eleven letters, as many as a code without hyphens.
    for (const char* none : {"", "no code here", "Tumblestack daily", "0000-0000-001"}) EXPECT_FALSE(FindSeedCode(none)) << none;
}

}  // namespace
