/*
 * Breaks up runs of equal colours in a fresh piece by recolouring single cells in the caller's
 * vector. CorrectColours wraps the piece in a ColourFix, looks its id up in kColourRules and runs
 * that rule, or FixFirstRun when the id has no row. The rules count matches, then hand Recolour a
 * cell and the colour to leave. Some draw that cell from the shared Random, so adding or dropping
 * a draw changes what the source gives later.
 */
#include "board/rules/Pieces.h"

#include <string>

#include "board/rules/Log.h"
#include "board/rules/Random.h"

namespace rules {

namespace {

// The colours of a fresh piece being corrected, with the helpers every shape's rule uses.
struct ColourFix {
    int id;
    std::vector<ColorType>& col;
    const std::array<ColorType, 3>& set;
    Random& random;
    int n = static_cast<int>(col.size());

    // The first colour of the set that differs from x (Blue if none does).
    ColorType Away(ColorType x) const {
        // With the set {A, B, C}, Away(A) is B while Away(B) and Away(C) are A, so the third
        // colour is not used when the first two differ.
        for (ColorType c : set)
            if (c != x) return c;
        return ColorType::Blue;
    }
    // Outside the piece this reads None and Recolour does nothing, so a rule can run on a piece
    // shorter than Need asks for; Need just logs.
    ColorType At(int i) const { return (i >= 0 && i < n) ? col[static_cast<size_t>(i)] : ColorType::None; }
    void Recolour(int i, ColorType x) {
        if (i >= 0 && i < n) col[static_cast<size_t>(i)] = Away(x);
    }
    void Need(int cells) const {
        if (n < cells)
            Log("shape " + std::to_string(id) + " has " + std::to_string(n) + " cells; its colour rule reads " +
                std::to_string(cells));
    }
    // The two scans over the cells in order; the holding one keeps a run of three.
    void Scan(bool holding, ColorType& X, int& count, int& start) const {
        // A holding scan stays on X once it has counted three and adds later cells of X: A A A B A
        // gives count 4 with start 0. At two or less, another colour starts a new run.
        X = col[0];
        count = 0;
        start = 0;
        for (int i = 0; i < n; ++i) {
            if (col[static_cast<size_t>(i)] == X) {
                count += 1;
            } else if (!holding || count <= 2) {
                X = col[static_cast<size_t>(i)];
                count = 1;
                start = i;
            }
        }
    }
};

// Shapes 13 and 14.
void FixHoldingRun(ColourFix& f) {
    ColorType X;
    int count = 0, start = 0;
    f.Scan(true, X, count, start);
    if (count == 3)
        f.Recolour(start + f.random.Range(0, 3), X);
    else if (count >= 4)
        f.Recolour(f.random.Range(1, 3), X);
}

void FixShape10(ColourFix& f) {
    f.Need(4);
    ColorType X = f.col[0];
    int count = 0;
    int p = 0;
    for (int i = 0; i < f.n; ++i) {
        if (f.col[static_cast<size_t>(i)] == X) {
            count += 1;
            p = i;
        }
        if (count >= 4) f.Recolour(3, X);
    }
    if (count == 3)
        f.Recolour(p, X);
    else if (count >= 4)
        f.Recolour(0, X);
    else if (f.At(1) == f.At(2) && f.At(2) == f.At(3))
        f.Recolour(3, f.At(1));
}

void FixShape11(ColourFix& f) {
    f.Need(4);
    ColorType X = f.col[0];
    int count = 1;
    // Going down from the last cell puts cell 0 next to it. Four cells are read as 0, 3, 2, 1,
    // where a run of three must contain cells 2 and 3, the two the draw picks from.
    for (int i = f.n - 1; i >= 1; --i) {
        if (f.col[static_cast<size_t>(i)] == X)
            count += 1;
        else if (count <= 2) {
            X = f.col[static_cast<size_t>(i)];
            count = 1;
        }
    }
    if (count >= 4)
        f.Recolour(3, X);
    else if (count == 3)
        f.Recolour(f.random.Range(2, 4), X);
}

void FixShape12(ColourFix& f) {
    f.Need(3);
    ColorType X = f.At(1);
    int count = 1;
    // Cell 1 is counted first, so four cells are read as 1, 0, 2, 3. Both possible runs of three
    // contain cell 2; with four equal, changing cell 0 cuts the order after cell 1.
    for (int i = 0; i < f.n; ++i) {
        if (i == 1) continue;
        if (f.col[static_cast<size_t>(i)] == X)
            count += 1;
        else if (count <= 2) {
            X = f.col[static_cast<size_t>(i)];
            count = 1;
        }
    }
    if (count == 3)
        f.Recolour(2, X);
    else if (count >= 4)
        f.Recolour(0, X);
}

void FixShape15(ColourFix& f) {
    f.Need(5);
    ColorType X;
    int count = 0, start = 0;
    f.Scan(true, X, count, start);
    if (count >= 4) {
        f.Recolour(2, X);
    } else if (count == 3 && f.At(0) == f.At(3)) {
        f.Recolour(2, X);
    } else if (count == 3) {
        // Cell 2 is kept here, and a draw of it moves to a neighbour inside the run: with start 0
        // the draws 0, 1, 2 become 0, 1, 1.
        const int s = start + f.random.Range(0, 3);
        const int target = s == 2 ? (start == 0 ? 1 : 3) : s;
        f.Recolour(target, X);
    } else {
        bool found = false;
        int target = 0;
        if (f.At(0) == f.At(2) && f.At(2) == f.At(4)) {
            X = f.At(0);
            target = 0;
            found = true;
        }
        if (f.At(0) == f.At(2) && f.At(2) == f.At(3)) {
            X = f.At(3);
            target = 3;
            found = true;
        }
        if (f.At(1) == f.At(2) && f.At(2) == f.At(4)) {
            X = f.At(4);
            target = 4;
            found = true;
        }
        if (found) f.Recolour(target, X);
    }
}

void FixShape16(ColourFix& f) {
    f.Need(6);
    auto at = [&f](int i) { return f.At(i); };
    // These tests see each other's recolourings, so their order matters. Six A with the set {A, B,
    // C}: cell 0 becomes B, then cell 5 becomes B, the third test fails, and the scan finds k = 4
    // from m = 1, so cell 2 or 3 changes too.
    if (at(0) == at(2) && (at(2) == at(3) || at(2) == at(4))) f.Recolour(0, at(0));
    if ((at(2) == at(3) && at(3) == at(5)) || (at(1) == at(3) && at(3) == at(5))) f.Recolour(5, at(5));
    if (at(0) == at(1) && at(1) == at(3)) f.Recolour(1, at(0));
    ColorType X = f.col[0];
    int k = 1, m = 0, breaks = 0;
    for (int i = 1; i < f.n; ++i) {
        const ColorType ci = f.col[static_cast<size_t>(i)];
        if (ci == X) {
            if (breaks < 2) k += 1;
        } else if (k >= 3) {
            if (i != f.n - 1) breaks += 1;
        } else {
            X = ci;
            k = 1;
            m = i;
        }
    }
    if (k == 3 && m >= 2) {
        f.Recolour(m + 2, X);
    } else if (k == 3 && m == 1) {
        f.Recolour(1, X);
    } else if (k == 3 && m == 0) {
        // Two runs side by side: with the set {A, B, C}, A A A B B B loses cell 5 here and cell 0
        // below, giving B A A B B A.
        if (at(3) == at(4) && at(4) == at(5)) f.Recolour(5, at(5));
        f.Recolour(0, X);
    } else if (k >= 4) {
        f.Recolour(f.random.Range(2, 4), X);
    } else if (at(2) == at(4) && at(4) == at(5)) {
        X = at(2);
        if (m == 0 && at(3) == at(4) && at(4) == at(5)) f.Recolour(5, at(5));
        f.Recolour(4, X);
    }
}

// Every other shape: the first run of three or more in cell order loses one random cell of it.
void FixFirstRun(ColourFix& f) {
    ColorType X;
    int count = 0, start = 0;
    f.Scan(false, X, count, start);
    if (count >= 3) f.Recolour(start + f.random.Range(0, 3), X);
}

// The shapes whose cell order needs a rule of its own.
struct ColourRule {
    int shapeId;
    void (*fix)(ColourFix&);
};
constexpr ColourRule kColourRules[] = {
    {10, &FixShape10},    {11, &FixShape11}, {12, &FixShape12}, {13, &FixHoldingRun},
    {14, &FixHoldingRun}, {15, &FixShape15}, {16, &FixShape16},
};

}  // namespace

void CorrectColours(int id, std::vector<ColorType>& col, const std::array<ColorType, 3>& set, Random& random) {
    // Scan and several of the rules read col[0] without a test.
    if (col.empty()) return;
    ColourFix f{id, col, set, random};
    for (const ColourRule& r : kColourRules) {
        if (r.shapeId == id) {
            r.fix(f);
            return;
        }
    }
    FixFirstRun(f);
}

}  // namespace rules
