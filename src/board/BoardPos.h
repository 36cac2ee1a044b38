#pragma once
// A board position, row first. Columns 1..9 from the left, rows 1..10 from the top; inside a piece
// both count from 0 at its top-left cell.
#include <cstdint>

struct BoardPos {
    std::int32_t row = 0;
    std::int32_t column = 0;
    constexpr BoardPos() = default;
    constexpr BoardPos(std::int32_t r, std::int32_t c) : row(r), column(c) {}
    constexpr bool operator==(const BoardPos&) const = default;
};

namespace Board {
inline constexpr int kRows = 10;
inline constexpr int kColumns = 9;
inline constexpr bool InRange(BoardPos p) { return p.row >= 1 && p.row <= kRows && p.column >= 1 && p.column <= kColumns; }
// The four steps to a cell's neighbours: left, right, up, down.
inline constexpr BoardPos kNeighbour[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
}  // namespace Board
