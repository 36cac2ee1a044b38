#pragma once
// The tables the rules read, as plain data: the ordinary shapes, their score-dependent odds, the
// rainbow shapes with the points that fill the rainbow bar, the chance of a second colour on a
// new line's cells, the revivals of a game and the tutorial's fixed lines. The game fills them from
// its settings assets (board/Catalogue.h); a headless replay fills them from the same files or
// from the defaults below.
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardPos.h"
#include "record/ColorType.h"

namespace MainProject {

// Difficulty class of a shape.
enum class BlockGroupHardType : std::int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

// One ordinary shape. `data` is the row-major cell mask from the top-left, row x column bytes;
// 1 is a cell, anything else is empty.
struct BlockGroupType {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t row = 1;
    std::int32_t column = 1;
    BlockGroupHardType blockGroupHardType = BlockGroupHardType::A;
    std::vector<std::uint8_t> data;

    // Orders shapes by id (negative, zero, positive).
    int CompareTo(const BlockGroupType& other) const { return (id > other.id) - (id < other.id); }
    bool Cell(int r, int c) const {
        if (r < 0 || c < 0 || r >= row || c >= column) return false;
        const size_t i = static_cast<size_t>(r) * static_cast<size_t>(column) + static_cast<size_t>(c);
        return i < data.size() && data[i] == 1;
    }
    int CellCount() const {
        int n = 0;
        for (std::uint8_t v : data) n += v == 1;
        return n;
    }
};

// One odds row: applies to scores up to and including maxScore; ratio lists the percentage weight
// of shape id 1, 2, ... separated by commas.
struct BlockTypeData {
    std::int32_t maxScore = 0;
    std::string ratio;
};

// One rainbow shape; `ratio` is its probability weight.
struct ColorBlockGroupType {
    std::int32_t id = 0;
    std::int32_t row = 1;
    std::int32_t column = 1;
    float ratio = 0;
    std::vector<std::uint8_t> data;

    bool Cell(int r, int c) const {
        if (r < 0 || c < 0 || r >= row || c >= column) return false;
        const size_t i = static_cast<size_t>(r) * static_cast<size_t>(column) + static_cast<size_t>(c);
        return i < data.size() && data[i] == 1;
    }
    int CellCount() const {
        int n = 0;
        for (std::uint8_t v : data) n += v == 1;
        return n;
    }
};

// The second-colour formula's coefficients.
struct TwoColorBlockData {
    float valueA = 0, valueB = 0, valueC = 0, valueD = 0;
    std::int32_t minScore = 0, maxScore = 0;
};

}  // namespace MainProject

// One cell of a fixed tutorial line: (row, column, colour, second colour).
struct TutorialCell {
    int row = 0;
    int column = 0;
    ColorType color = ColorType::None;
    ColorType second = ColorType::None;
};

namespace rules {

class Random;

// The widest piece the pick, the fit and the landing are defined for.
inline constexpr int kMaxPieceWidth = 3;

struct Tables {
    std::vector<MainProject::BlockGroupType> shapes;
    std::vector<MainProject::BlockTypeData> odds;
    std::vector<MainProject::ColorBlockGroupType> rainbows;
    MainProject::TwoColorBlockData twoColour;
    int colourProgressScore = 0;  // points that fill the rainbow bar
    int reviveTimes = 2;          // revivals per game
    int refreshesPerGame = 2;     // refreshes of the offer a game allows (the main screen keeps to it)
    // The tutorial's start lines: the first game's line, and the three lines of its second offer.
    std::vector<TutorialCell> tutorialFirstLine;
    std::vector<std::vector<TutorialCell>> tutorialLines;

    // Call after filling or changing the tables: splits the odds rows into numbers (a text that
    // is not a whole number counts 0 and is named in the returned report).
    std::string Prepare();

    // The first shape with this id, or null.
    const MainProject::BlockGroupType* Shape(int id) const;
    // rainbows[index], or null outside the list.
    const MainProject::ColorBlockGroupType* Rainbow(int index) const;
    // Three shape ids for the offer at this score, one draw each; -1 where no shape was drawn.
    void DrawOffer(int score, Random& random, int ids[3]) const;
    // A rainbow entry's index drawn by weight; -1 when the weights fall short of the draw.
    int DrawRainbow(Random& random) const;
    // Percentage chance (0..100 scale) that a new line's cell gets a second colour.
    float SecondColourChance(int score) const;
    // What fills the rainbow bar, at least 1.
    int ProgressCap() const { return colourProgressScore > 0 ? colourProgressScore : 1; }

    // The tables the game ships with (the same values as its settings assets), for replays and
    // tests that run without the asset files.
    static const Tables& Defaults();

private:
    std::vector<std::vector<int>> oddsWeights_;  // odds[i].ratio split, filled by Prepare
};

}  // namespace rules
