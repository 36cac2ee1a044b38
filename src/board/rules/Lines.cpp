// New lines at the top: their colours (cell by cell from the left in the first rules, by a search
// over the whole line since), their second colours, the shift, and the tutorial's fixed lines.
#include <algorithm>
#include <atomic>

#include "board/rules/Game.h"
#include "board/rules/Log.h"

namespace rules {

namespace {

constexpr BoardPos kAround[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, up, down
std::atomic<LogSink> gSink{nullptr};

}  // namespace

void SetLogSink(LogSink sink) { gSink = sink; }
void Log(const std::string& message) {
    if (LogSink s = gSink.load()) s(message);
}

void Game::SameColourNear(BoardPos pos, std::vector<BoardPos>& sameList, ColorType color) const {
    for (BoardPos d : kAround) {
        const BoardPos n{pos.row + d.row, pos.column + d.column};
        const Cell* c = grid_.Find(n);
        if (!c || c->color != color) continue;
        if (std::find(sameList.begin(), sameList.end(), n) != sameList.end()) continue;
        sameList.push_back(n);
        if (sameList.size() < 2) SameColourNear(n, sameList, color);
    }
}

int Game::NewCellGroupSize(std::span<const ColorType> line, int column, ColorType colour, int cap) const {
    // Before the shift the new line stands in row 0: its cells left of `column` are chosen, the one
    // at `column` would have `colour`, the rest are not there yet. The search stops at `cap` cells.
    auto colourAt = [&](BoardPos p, ColorType& out) {
        if (p.column < 1 || p.column > kColumns) return false;
        if (p.row == 0) {
            if (p.column == column)
                out = colour;
            else if (p.column < column && p.column - 1 < static_cast<int>(line.size()))
                out = line[static_cast<size_t>(p.column - 1)];
            else
                return false;
            return true;
        }
        const Cell* c = grid_.Find(p);
        if (!c) return false;
        out = c->color;
        return true;
    };
    BoardPos group[kRows * kColumns + kColumns];
    int size = 0;
    group[size++] = {0, column};
    for (int i = 0; i < size && size < cap; ++i) {
        for (BoardPos d : kAround) {
            const BoardPos n{group[i].row + d.row, group[i].column + d.column};
            ColorType nc;
            if (n.row < 0 || !colourAt(n, nc)) continue;
            if (nc != colour && nc != ColorType::Colour) continue;
            if (std::find(group, group + size, n) != group + size) continue;
            group[size++] = n;
            if (size >= cap) break;
        }
    }
    return size;
}

// The first rules: each cell's colour drawn in turn from the left, avoiding the colours that would
// make three with the left new cell or the cell below; a colour that would still complete a group
// (the draw does not look further, nor at rainbow cells) is drawn again among those that do not.
std::array<ColorType, kColumns> Game::LineColoursGreedy() {
    const auto& set = colours();
    std::array<ColorType, kColumns> line{};
    std::array<bool, kColumns> pairedOf{};
    std::vector<BoardPos> sameList;
    for (int c = 1; c <= kColumns; ++c) {
        ColorType pc = ColorType::None;
        bool pf = false;
        if (c > 1) {
            pc = line[static_cast<size_t>(c - 2)];
            pf = pairedOf[static_cast<size_t>(c - 2)];
        }
        const ColorType a = (c > 1 && pf) ? pc : ColorType::None;
        ColorType colour;
        bool paired = false;
        const Cell* below = grid_.Find({1, c});
        bool sameBelow = false;
        if (below) {
            const ColorType B = below->color;
            sameList.clear();
            SameColourNear({1, c}, sameList, B);
            sameBelow = !sameList.empty();
            if (sameList.empty()) {
                if (a == ColorType::None && c > 1 && B == pc) {
                    colour = OtherColour(B);
                } else if (a == ColorType::None) {
                    colour = set[static_cast<size_t>(random_.Range(0, 3))];
                    paired = colour == B || (c > 1 && colour == pc);
                } else {
                    const ColorType ex[] = {a};
                    colour = ColourExcept(ex);
                }
            } else {
                if (a == ColorType::None) {
                    colour = OtherColour(B);
                    paired = c > 1 && colour == pc;
                } else if (a == B) {
                    const ColorType ex[] = {a};
                    colour = ColourExcept(ex);
                } else {
                    const ColorType ex[] = {a, B};
                    colour = ColourExcept(ex);
                }
            }
        } else {
            if (a == ColorType::None) {
                colour = set[static_cast<size_t>(random_.Range(0, 3))];
                paired = c > 1 && colour == pc;
            } else {
                const ColorType ex[] = {a};
                colour = ColourExcept(ex);
            }
        }
        const std::span<const ColorType> chosen(line.data(), static_cast<size_t>(c - 1));
        if (NewCellGroupSize(chosen, c, colour) >= 3) {
            ColorType safe[3], preferred[3];
            int ns = 0, np = 0;
            for (ColorType x : set) {
                if (NewCellGroupSize(chosen, c, x) >= 3) continue;
                safe[ns++] = x;
                if (x != a && !(below && sameBelow && x == below->color)) preferred[np++] = x;
            }
            if (np > 0) {
                colour = preferred[random_.Range(0, np)];
            } else if (ns > 0) {
                colour = safe[random_.Range(0, ns)];
            } else {
                // Every colour of the set would join a group (a rainbow cell below touches all
                // three colours): the smallest group it can be.
                constexpr int kWhole = kRows * kColumns + kColumns;
                for (ColorType x : set)
                    if (NewCellGroupSize(chosen, c, x, kWhole) < NewCellGroupSize(chosen, c, colour, kWhole)) colour = x;
            }
            paired = NewCellGroupSize(chosen, c, colour) == 2;
        }
        line[static_cast<size_t>(c - 1)] = colour;
        pairedOf[static_cast<size_t>(c - 1)] = paired;
    }
    return line;
}

namespace {

// The search over a whole line. The line stands in row 0 above the board (before the shift).
class LineSearch {
public:
    LineSearch(const Grid& grid, const std::array<ColorType, 3>& set, const std::array<std::array<int, 3>, kColumns>& order)
        : grid_(grid), set_(set), order_(order) {}

    // A colouring in which no new cell is in a group of three; false when there is none (or the
    // search ran past its budget).
    bool Avoiding(std::array<ColorType, kColumns>& line) {
        nodes_ = 0;
        Prepare(3);
        for (int c = 1; c <= kColumns; ++c)
            if (alone_[static_cast<size_t>(c)] >= 3) return false;  // every colour of it completes a group
        return Place(1, line);
    }

    // Among all colourings, one leaving the fewest cells in groups of three or more that hold a
    // new cell (the first such in the search's order).
    std::array<ColorType, kColumns> Fewest() {
        Prepare(kRows * kColumns + kColumns);
        best_ = kRows * kColumns + kColumns + 1;
        nodes_ = 0;
        std::array<ColorType, kColumns> line{};
        Bound(1, line);
        return bestLine_;
    }

private:
    static constexpr long kBudget = 400000;

    // For each column, the smallest group its new cell is in with any colour when no other new
    // cell is there: a group can only grow as the line fills, so it is a floor for that column.
    // floor_[c]: the largest such floor among columns c and after. Groups are counted up to `cap`
    // cells (3 tells whether a column is lost whatever the line does).
    void Prepare(int cap) {
        std::array<ColorType, kColumns> none{};
        for (int c = 1; c <= kColumns; ++c) {
            int least = kRows * kColumns + kColumns;
            for (ColorType x : set_) {
                std::array<ColorType, kColumns> one = none;
                one[static_cast<size_t>(c - 1)] = x;
                least = std::min(least, GroupOf(one, c, c, x, cap));
            }
            alone_[static_cast<size_t>(c)] = least;
        }
        floor_[kColumns + 1] = 0;
        for (int c = kColumns; c >= 1; --c) {
            const int a = alone_[static_cast<size_t>(c)] >= 3 ? alone_[static_cast<size_t>(c)] : 0;
            floor_[static_cast<size_t>(c)] = std::max(floor_[static_cast<size_t>(c + 1)], a);
        }
    }

    // The group of `colour` from the new cell of `column` when only that cell is placed.
    int GroupOf(const std::array<ColorType, kColumns>& line, int column, int only, ColorType colour, int cap) const {
        BoardPos g[kRows * kColumns + kColumns];
        int size = 0;
        g[size++] = {0, column};
        for (int i = 0; i < size && size < cap; ++i)
            for (BoardPos d : kAround) {
                const BoardPos n{g[i].row + d.row, g[i].column + d.column};
                ColorType nc;
                if (n.row == 0 && n.column != only) continue;
                if (!ColourAt(line, kColumns, n, nc) || (nc != colour && nc != ColorType::Colour)) continue;
                if (std::find(g, g + size, n) != g + size) continue;
                g[size++] = n;
                if (size >= cap) break;
            }
        return size;
    }

    bool ColourAt(const std::array<ColorType, kColumns>& line, int placed, BoardPos p, ColorType& out) const {
        if (p.column < 1 || p.column > kColumns || p.row < 0) return false;
        if (p.row == 0) {
            if (p.column > placed) return false;
            out = line[static_cast<size_t>(p.column - 1)];
            return true;
        }
        const Cell* c = grid_.Find(p);
        if (!c) return false;
        out = c->color;
        return true;
    }

    // The group of `colour` from `start` over the cells placed so far, up to `cap` cells; its
    // members in `group` when given.
    int Group(const std::array<ColorType, kColumns>& line, int placed, BoardPos start, ColorType colour, int cap,
              std::vector<BoardPos>* group) const {
        BoardPos g[kRows * kColumns + kColumns];
        int size = 0;
        g[size++] = start;
        for (int i = 0; i < size && size < cap; ++i)
            for (BoardPos d : kAround) {
                const BoardPos n{g[i].row + d.row, g[i].column + d.column};
                ColorType nc;
                if (!ColourAt(line, placed, n, nc) || (nc != colour && nc != ColorType::Colour)) continue;
                if (std::find(g, g + size, n) != g + size) continue;
                g[size++] = n;
                if (size >= cap) break;
            }
        if (group) group->assign(g, g + size);
        return size;
    }

    bool Place(int c, std::array<ColorType, kColumns>& line) {
        if (c > kColumns) return true;
        for (int k = 0; k < 3; ++k) {
            if (++nodes_ > kBudget) return false;
            const ColorType x = set_[static_cast<size_t>(order_[static_cast<size_t>(c - 1)][static_cast<size_t>(k)])];
            line[static_cast<size_t>(c - 1)] = x;
            // Adding a cell only grows the groups that hold it: its own group decides.
            if (Group(line, c, {0, c}, x, 3, nullptr) >= 3) continue;
            if (Place(c + 1, line)) return true;
        }
        return false;
    }

    // Cells in groups of three or more that hold one of the first `placed` new cells.
    int Cost(const std::array<ColorType, kColumns>& line, int placed) {
        std::array<std::uint8_t, (kRows + 1) * (kColumns + 1)> in{};
        int cost = 0;
        std::vector<BoardPos> group;
        for (int c = 1; c <= placed; ++c) {
            const ColorType x = line[static_cast<size_t>(c - 1)];
            if (Group(line, placed, {0, c}, x, kRows * kColumns + kColumns, &group) < 3) continue;
            for (BoardPos p : group) {
                const size_t i = static_cast<size_t>(p.row * (kColumns + 1) + p.column);
                if (!in[i]) {
                    in[i] = 1;
                    ++cost;
                }
            }
        }
        return cost;
    }

    void Bound(int c, std::array<ColorType, kColumns>& line) {
        if (c > kColumns) {
            const int cost = Cost(line, kColumns);
            if (cost < best_) {
                best_ = cost;
                bestLine_ = line;
            }
            return;
        }
        for (int k = 0; k < 3; ++k) {
            if (++nodes_ > kBudget && best_ <= kRows * kColumns + kColumns) return;
            line[static_cast<size_t>(c - 1)] =
                set_[static_cast<size_t>(order_[static_cast<size_t>(c - 1)][static_cast<size_t>(k)])];
            // Adding cells never takes a cell out of a group: a prefix that, with the groups the
            // columns after it cannot avoid, is as costly as the best so far cannot do better.
            if (std::max(Cost(line, c), floor_[static_cast<size_t>(c + 1)]) >= best_) continue;
            Bound(c + 1, line);
        }
    }

    const Grid& grid_;
    const std::array<ColorType, 3>& set_;
    const std::array<std::array<int, 3>, kColumns>& order_;
    long nodes_ = 0;
    int best_ = 0;
    std::array<int, kColumns + 2> alone_{};
    std::array<int, kColumns + 2> floor_{};
    std::array<ColorType, kColumns> bestLine_{};
};

constexpr std::array<std::array<int, 3>, 6> kOrders = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

}  // namespace

// Since rules version 2: a search over the whole line. Each column tries the set's colours in an
// order of its own (drawn first, one draw per column) and the search goes back to earlier columns
// when a later one has no colour left that avoids a group of three. Where no colouring avoids one
// (rainbow cells below can touch pairs of every colour), the line that leaves the fewest cells in
// groups is taken, and the first time in a run it is logged.
std::array<ColorType, kColumns> Game::LineColoursSearched() {
    std::array<std::array<int, 3>, kColumns> order{};
    for (auto& o : order) o = kOrders[static_cast<size_t>(random_.Range(0, 6))];
    LineSearch search(grid_, colours(), order);
    std::array<ColorType, kColumns> line{};
    lastLineForced_ = false;
    if (search.Avoiding(line)) return line;
    lastLineForced_ = true;
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
        Log("a new line could not avoid a group of three (every colouring completes one); it takes the colouring with the "
            "fewest cells in groups (logged once)");
    return search.Fewest();
}

void Game::InsertLine(Events& out) {
    const std::array<ColorType, kColumns> line = version_ == kGreedyLines ? LineColoursGreedy() : LineColoursSearched();
    const float ratio = tables_->SecondColourChance(counters_.score);
    std::array<ColorType, kColumns> seconds{};
    for (int c = 0; c < kColumns; ++c) {
        const float draw = random_.Range(0.0f, 100.0f);
        seconds[static_cast<size_t>(c)] = ColorType::None;
        // No chance at all means no second colour, even for a draw of exactly 0.
        if (ratio > 0 && draw <= ratio) seconds[static_cast<size_t>(c)] = OtherColour(line[static_cast<size_t>(c)]);
    }
    AddLine(line, seconds, kRandomLine, out);
}

void Game::InsertTutorialLine(Events& out) {
    using C = ColorType;
    const std::array<ColorType, kColumns> line = {C::Purple, C::Purple, C::Green,  C::Yellow, C::Purple,
                                                  C::Purple, C::Green,  C::Yellow, C::Yellow};
    const std::array<ColorType, kColumns> seconds = {C::None, C::Green, C::None,   C::None, C::Yellow,
                                                     C::None, C::None,  C::Purple, C::None};
    AddLine(line, seconds, kTutorialLine, out);
    AdvanceTutorial(tutorialStep_ + 1, out);
}

void Game::AddLine(const std::array<ColorType, kColumns>& colours, const std::array<ColorType, kColumns>& seconds, int kind,
                   Events& out) {
    Event& e = Emit(out, EventKind::LineInserted);
    e.value = kind;
    // Everything one row down, bottom row first. The end of a step keeps row 10 empty before a
    // line comes; a cell there would leave the board, and does.
    for (int r = kRows; r >= 1; --r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell* b = grid_.Find({r, c});
            if (b) {
                if (r == kRows) {
                    CellChange ch;
                    ch.cell = b->id;
                    ch.from = ch.to = {r, c};
                    ch.color = b->color;
                    ch.second = b->second;
                    ch.outcome = CellOutcome::Crowded;
                    EmitCell(out, ch);
                    Log("a new line pushed a cell out of the bottom row");
                    grid_.Remove({r, c});
                    depthsDirty_ = true;
                    continue;
                }
                const Cell moved = *b;
                grid_.Set({r + 1, c}, moved);
                depthsDirty_ = true;
            } else {
                grid_.Remove({r + 1, c});
                depthsDirty_ = true;
            }
        }
    }
    for (int c = 1; c <= kColumns; ++c) {
        Cell cell;
        cell.id = NewCellId();
        cell.color = colours[static_cast<size_t>(c - 1)];
        cell.second = seconds[static_cast<size_t>(c - 1)];
        grid_.Set({1, c}, cell);
        depthsDirty_ = true;
        CellChange ch;
        ch.cell = cell.id;
        ch.to = {1, c};
        ch.color = cell.color;
        ch.second = cell.second;
        EmitCell(out, ch);
    }
}

void Game::AddTutorialStartLine(int index, Events& out) {
    const std::vector<TutorialCell>* line = nullptr;
    if (tutorialStep_ == 1)
        line = &tables_->tutorialFirstLine;
    else if (index >= 0 && index < static_cast<int>(tables_->tutorialLines.size()))
        line = &tables_->tutorialLines[static_cast<size_t>(index)];
    Event& e = Emit(out, EventKind::LineInserted);
    e.value = kTutorialStartLine;
    if (!line) {
        Log("tutorial line " + std::to_string(index) + " is missing");
        return;
    }
    for (const TutorialCell& t : *line) {
        const BoardPos p{t.row, t.column};
        if (!Board::InRange(p)) {
            Log("a tutorial cell lies outside the board; skipped");
            continue;
        }
        if (const Cell* old = grid_.Find(p)) {
            CellChange ch;
            ch.cell = old->id;
            ch.from = ch.to = p;
            ch.color = old->color;
            ch.second = old->second;
            ch.outcome = CellOutcome::Crowded;
            EmitCell(out, ch);
            grid_.Remove(p);
            depthsDirty_ = true;
        }
        Cell cell;
        cell.id = NewCellId();
        cell.color = t.color;
        cell.second = t.second;
        grid_.Set(p, cell);
        depthsDirty_ = true;
        CellChange ch;
        ch.cell = cell.id;
        ch.to = p;
        ch.color = cell.color;
        ch.second = cell.second;
        EmitCell(out, ch);
    }
}

}  // namespace rules
