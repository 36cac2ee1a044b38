/*
 * Turns the odds text into numbers once, then answers the draws and lookups the rules make.
 * Prepare splits each ratio text into a weight list held beside the odds rows, and DrawOffer reads
 * only those lists, so Prepare has to run again after any change to the odds. The draws walk a
 * running sum of weights until it reaches a random number. Defaults builds one shared, already
 * prepared set of tables on first use.
 */
#include "board/rules/Tables.h"

#include <charconv>
#include <cmath>

#include "board/rules/Random.h"

namespace rules {
namespace {

// An odds entry: empty counts 0; text that is not a whole number counts 0 (and is reported).
int OddsValue(const std::string& text, size_t b, size_t e, bool& bad) {
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
    // from_chars skips no white space, so the blanks are trimmed first; a blank entry counts 0
    // without being reported.
    if (b == e) return 0;
    int v = 0;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    // Parsing must succeed and use up the whole entry. "12.5" stops at the dot and a number too
    // big for int sets ec, so both are reported; a negative number passes.
    if (ec != std::errc() || p != text.data() + e) {
        bad = true;
        return 0;
    }
    return v;
}

}  // namespace

// Rebuilds every weight list from scratch, so calling it again is harmless. "16, x,4" becomes 16,
// 0, 4 with one report line for " x"; an empty text becomes a single 0.
std::string Tables::Prepare() {
    std::string report;
    oddsWeights_.clear();
    for (const auto& row : odds) {
        std::vector<int> weights;
        size_t start = 0;
        for (;;) {
            const size_t comma = row.ratio.find(',', start);
            const size_t end = comma == std::string::npos ? row.ratio.size() : comma;
            bool bad = false;
            weights.push_back(OddsValue(row.ratio, start, end, bad));
            if (bad) report += "odds entry \"" + row.ratio.substr(start, end - start) + "\" is not a whole number; counting 0\n";
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // Pushed once per odds row, in order, so that oddsWeights_[i] belongs to odds[i];
        // DrawOffer pairs them by index.
        oddsWeights_.push_back(std::move(weights));
    }
    return report;
}

// The pointer leads into the shapes vector, so it holds only until that vector is changed.
const MainProject::BlockGroupType* Tables::Shape(int id) const {
    for (const auto& s : shapes)
        if (s.id == id) return &s;
    return nullptr;
}

const MainProject::ColorBlockGroupType* Tables::Rainbow(int index) const {
    if (index < 0 || index >= static_cast<int>(rainbows.size())) return nullptr;
    return &rainbows[static_cast<size_t>(index)];
}

void Tables::DrawOffer(int score, Random& random, int ids[3]) const {
    // The first row that reaches the score; without one every weight is 0 (and nothing is drawn,
    // though the draws are still made).
    const std::vector<int>* row = nullptr;
    // Rows must stand in rising order of maxScore, since the first match wins: with the default
    // rows a score of 150 uses the first and 151 the second. Bounding by both sizes keeps the loop
    // within range when Prepare has not run, and no row is then found.
    for (size_t i = 0; i < odds.size() && i < oddsWeights_.size(); ++i) {
        if (odds[i].maxScore >= score) {
            row = &oddsWeights_[i];
            break;
        }
    }
    const int n = static_cast<int>(shapes.size());
    for (int slot = 0; slot < 3; ++slot) {
        // One draw per slot, independent of the others, so the same shape can come up twice. In
        // the first default row a draw of 31 passes the sums 16 and 30 and stops at 44, giving id
        // 3.
        const int d = random.Range(1, 100);
        int sum = 0, id = -1;
        for (int i = 1; i <= n; ++i) {
            // Entries past the end of a short row count 0.
            if (row && static_cast<size_t>(i - 1) < row->size()) sum += (*row)[static_cast<size_t>(i - 1)];
            // A weight of 0 leaves the sum unchanged and so is never picked: with the sum at 96
            // after shape 12, a draw of 97 passes shapes 13 to 16 and lands on 17. The id is the
            // position in the row, so shape ids should run 1, 2, ... without gaps.
            if (sum >= d) {
                id = i;
                break;
            }
        }
        ids[slot] = id;
    }
}

// With the default weights the sums are 0.4, 0.65, 0.9 and 1.05, so a draw of 0.7 gives index 2.
// The result is an index for Rainbow(), not the entry's id.
int Tables::DrawRainbow(Random& random) const {
    const float r = random.Value();
    float sum = 0;
    for (size_t i = 0; i < rainbows.size(); ++i) {
        sum += rainbows[i].ratio;
        if (r <= sum) return static_cast<int>(i);
    }
    return -1;
}

float Tables::SecondColourChance(int score) const {
    const MainProject::TwoColorBlockData& f = twoColour;
    // The minimum score itself still gives 0; the formula starts one point above it.
    if (f.minScore >= score) return 0;
    // A zero period would make the wave undefined; it then contributes nothing.
    const float wave = f.valueB != 0 ? std::sin(static_cast<float>(score - f.minScore) / f.valueB) : 0.0f;
    // The linear part stops growing at maxScore while the wave goes on with the score. With the
    // default values a score of 900 gives 0.9 + 1 + sin(1), about 2.74, and beyond 20000 the
    // chance swings between 20 and 22.
    return (f.valueA * static_cast<float>(score < f.maxScore ? score : f.maxScore) + f.valueC + wave) * f.valueD;
}

// A local static is built once, even when several threads call at the same time, and every caller
// shares the same constant object.
const Tables& Tables::Defaults() {
    static const Tables t = [] {
        using H = MainProject::BlockGroupHardType;
        using C = ColorType;
        Tables d;
        // The masks run row by row: shape 6 is 2 x 2 with 1, 1, 1, 0, so its bottom right cell is
        // empty.
        d.shapes = {
            {1, 1, 1, 1, H::A, {1}},
            {2, 2, 1, 2, H::A, {1, 1}},
            {3, 2, 2, 1, H::A, {1, 1}},
            {4, 3, 3, 1, H::B, {1, 1, 1}},
            {5, 3, 1, 3, H::B, {1, 1, 1}},
            {6, 4, 2, 2, H::B, {1, 1, 1, 0}},
            {7, 4, 2, 2, H::B, {1, 1, 0, 1}},
            {8, 4, 2, 2, H::B, {1, 0, 1, 1}},
            {9, 4, 2, 2, H::B, {0, 1, 1, 1}},
            {10, 5, 2, 2, H::C, {1, 1, 1, 1}},
            {11, 6, 3, 2, H::C, {1, 0, 1, 0, 1, 1}},
            {12, 6, 2, 3, H::C, {1, 0, 0, 1, 1, 1}},
            {13, 7, 2, 3, H::D, {0, 1, 1, 1, 1, 0}},
            {14, 7, 2, 3, H::D, {1, 1, 0, 0, 1, 1}},
            {15, 8, 3, 3, H::E, {0, 1, 0, 1, 1, 1, 0, 1, 0}},
            {16, 9, 3, 2, H::E, {1, 1, 1, 1, 1, 1}},
            {17, 10, 2, 3, H::D, {1, 1, 1, 0, 1, 0}},
            {18, 6, 3, 2, H::C, {0, 1, 0, 1, 1, 1}},
            {19, 11, 2, 3, H::E, {1, 0, 1, 1, 1, 1}},
            {20, 3, 4, 1, H::D, {1, 1, 1, 1}},
        };
        // Each row has twenty weights that add up to 100, so a draw from 1 to 100 finds a shape.
        // The last row's limit is the largest int, so no score is left without a row.
        d.odds = {
            {150, "16,14,14,10,10,6,6,6,6,4,2,2,0,0,0,0,2,2,0,0"}, {600, "10,10,10,8,8,6,6,6,6,6,4,4,2,2,0,0,4,4,2,2"},
            {1500, "7,8,8,7,7,5,5,5,5,6,5,5,4,4,2,2,4,5,3,3"},     {4000, "5,7,7,6,6,5,5,5,5,6,5,5,5,5,3,3,5,5,4,3"},
            {10000, "4,6,6,6,6,4,4,4,4,6,6,6,5,5,4,4,5,6,5,4"},    {2147483647, "3,6,6,5,5,4,4,4,4,6,6,6,6,6,5,5,6,6,4,3"},
        };
        d.rainbows = {
            {0, 1, 1, 0.4f, {1}},
            {1, 1, 2, 0.25f, {1, 1}},
            {2, 2, 1, 0.25f, {1, 1}},
            {3, 1, 3, 0.15f, {1, 1, 1}},
        };
        d.twoColour = {0.001f, 400.0f, 1.0f, 1.0f, 500, 20000};
        d.colourProgressScore = 400;
        d.reviveTimes = 2;
        d.refreshesPerGame = 2;
        d.tutorialFirstLine = {
            {1, 1, C::Green, C::None},  {1, 2, C::Green, C::None},  {1, 4, C::Yellow, C::None},
            {1, 6, C::Yellow, C::None}, {1, 8, C::Purple, C::None}, {1, 9, C::Purple, C::None},
        };
        // Each line fills all nine columns, and the lines are listed from row 3 up to row 1.
        d.tutorialLines = {
            {{3, 1, C::Purple, C::None},
             {3, 2, C::Purple, C::None},
             {3, 3, C::Green, C::None},
             {3, 4, C::Green, C::None},
             {3, 5, C::Yellow, C::None},
             {3, 6, C::Yellow, C::None},
             {3, 7, C::Green, C::None},
             {3, 8, C::Green, C::Purple},
             {3, 9, C::Purple, C::None}},
            {{2, 1, C::Yellow, C::Purple},
             {2, 2, C::Yellow, C::None},
             {2, 3, C::Purple, C::None},
             {2, 4, C::Purple, C::None},
             {2, 5, C::Green, C::None},
             {2, 6, C::Green, C::None},
             {2, 7, C::Purple, C::None},
             {2, 8, C::Purple, C::None},
             {2, 9, C::Yellow, C::None}},
            {{1, 1, C::Green, C::Purple},
             {1, 2, C::Green, C::None},
             {1, 3, C::Yellow, C::Green},
             {1, 4, C::Green, C::None},
             {1, 5, C::Purple, C::None},
             {1, 6, C::Purple, C::Yellow},
             {1, 7, C::Yellow, C::None},
             {1, 8, C::Yellow, C::Green},
             {1, 9, C::Green, C::None}},
        };
        // Needed before the tables are handed out as const: without the split weights DrawOffer
        // would give -1 in every slot.
        d.Prepare();
        return d;
    }();
    return t;
}

}  // namespace rules
