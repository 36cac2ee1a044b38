/*
 * Turns game events and the board into translated sentences and passes them through Say, which
 * keeps the last one and calls the announce hook. A drop takes two stages: OnDrop notes the piece
 * and column when the event fires, and Update speaks them with the counters once the board is
 * idle. Between drops Update keeps a snapshot of the step count and the offered pieces, which
 * OnDrop needs because the board may handle the same event first. Update also watches the revival
 * and game-over popups and speaks as they open.
 */
#include "game_ui/Announcer.h"

#include <algorithm>
#include <map>

#include "board/Block.h"
#include "board/GameField.h"
#include "board/Piece.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/RevivalPopup.h"
#include "record/GameData.h"

namespace {

std::string& Last() {
    static std::string text;
    return text;
}

std::string Tr(const std::string& term) { return GameLang::Translate(term); }

// "{0}" and "{1}" in a term's text replaced by the arguments.
std::string Fill(const std::string& term, const std::vector<std::string>& args) {
    std::string s = Tr(term);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text, so an argument that contains its own mark is
        // not replaced again without end.
        for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + args[i].size()))
            s.replace(at, mark.size(), args[i]);
    }
    return s;
}

const char* ColourTerm(ColorType c) {
    switch (c) {
        case ColorType::Blue: return "colourBlue";
        case ColorType::Green: return "colourGreen";
        case ColorType::Purple: return "colourPurple";
        case ColorType::Red: return "colourRed";
        case ColorType::Yellow: return "colourYellow";
        case ColorType::Colour: return "colourRainbow";
        default: return "";
    }
}

const char* SymbolTerm(ColorType c) {
    switch (c) {
        case ColorType::Blue: return "symbolCircle";
        case ColorType::Green: return "symbolTriangle";
        case ColorType::Purple: return "symbolDiamond";
        case ColorType::Red: return "symbolHeart";
        case ColorType::Yellow: return "symbolStar";
        default: return "";
    }
}

// The shape's name from its cells (rows, columns, row-major mask): the term, or empty.
std::string ShapeTerm(int rows, int columns, const std::vector<std::uint8_t>& data) {
    // The size leads the key because a mask alone does not fix the shape. Rows 10, 10, 11 give
    // "3x2:101011", an L. A shape absent from the table gives an empty term, and PieceWords counts
    // its cells instead.
    std::string key = std::to_string(rows) + "x" + std::to_string(columns) + ":";
    for (std::uint8_t b : data) key += b == 1 ? '1' : '0';
    static const std::map<std::string, std::string> kShapes = {
        {"1x1:1", "shapeSingle"},    {"1x2:11", "shapeTwo"},         {"2x1:11", "shapeTwo"},       {"3x1:111", "shapeThree"},
        {"1x3:111", "shapeThree"},   {"4x1:1111", "shapeFour"},      {"1x4:1111", "shapeFour"},    {"2x2:1110", "shapeCorner"},
        {"2x2:1101", "shapeCorner"}, {"2x2:1011", "shapeCorner"},    {"2x2:0111", "shapeCorner"},  {"2x2:1111", "shapeSquare"},
        {"3x2:101011", "shapeL"},    {"3x2:010111", "shapeJ"},       {"2x3:100111", "shapeJ"},     {"2x3:011110", "shapeS"},
        {"2x3:110011", "shapeZ"},    {"3x3:010111010", "shapePlus"}, {"3x2:111111", "shapeBlock"}, {"2x3:111010", "shapeT"},
        {"2x3:101111", "shapeU"},
    };
    auto it = kShapes.find(key);
    return it == kShapes.end() ? std::string() : it->second;
}

GameField* AnnounceField() { return GameField::inst.get(); }

}  // namespace

void Announcer::Say(const std::string& text) {
    // Empty text, such as the description of a missing board, is dropped and leaves lastText as it
    // was.
    if (text.empty()) return;
    Last() = text;
    if (gameHooks.announce) gameHooks.announce(text);
}

const std::string& Announcer::lastText() { return Last(); }

std::string Announcer::Number(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: for 1240 that is
        // at i = 1, with three left, giving 1,240. The sign is added afterwards, so it is not
        // counted as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string Announcer::CellWords(ColorType colour, ColorType second) {
    auto one = [](ColorType c) {
        if (c == ColorType::Colour) return Tr("colourRainbow");
        return Fill("cellWords", {Tr(ColourTerm(c)), Tr(SymbolTerm(c))});
    };
    std::string s = one(colour);
    if (IsOrdinaryColor(second)) s = Fill("cellWithSecond", {s, one(second)});
    return s;
}

std::string Announcer::PieceWords(const BlockGroup* g) {
    if (!g) return {};
    std::vector<ColorType> colours;
    for (const Block* b : g->cubes)
        if (engine::Exists(b) && std::find(colours.begin(), colours.end(), b->blockColor) == colours.end())
            colours.push_back(b->blockColor);
    std::string names;
    for (size_t i = 0; i < colours.size(); ++i) {
        // No spaces are added around the last joining word, so its translation has to bring them;
        // earlier names are joined by commas.
        if (i > 0) names += i + 1 == colours.size() ? Tr("wordAnd") : ", ";
        names += Tr(ColourTerm(colours[i]));
    }
    const int rows = g->Height(), columns = g->Width();
    // Only the data matching isColour is read. Without it, or with a shape not in the table, the
    // piece is described by its number of cells.
    const std::vector<std::uint8_t>* data =
        g->isColour ? (g->DataColour ? &g->DataColour->data : nullptr) : (g->Data ? &g->Data->data : nullptr);
    std::string shape = data ? ShapeTerm(rows, columns, *data) : std::string();
    const std::string shapeWords =
        shape.empty() ? Fill("shapeCells", {std::to_string(static_cast<int>(g->cubes.size()))}) : Tr(shape);
    return Fill("pieceWords", {names, shapeWords});
}

std::string Announcer::DescribeBoard(const GameField* f) {
    if (!f) return {};
    std::string out = Tr("boardFromTop");
    int emptyFrom = 0;
    auto flushEmpty = [&](int upTo) {
        if (emptyFrom == 0) return;
        out += " " + (emptyFrom == upTo ? Fill("rowEmpty", {std::to_string(upTo)})
                                        : Fill("rowsEmpty", {std::to_string(emptyFrom), std::to_string(upTo)}));
        emptyFrom = 0;
    };
    for (int row = 1; row <= GameData::kBoardRows; ++row) {
        std::vector<std::string> parts;
        int gap = 0;
        bool any = false;
        auto flushGap = [&] {
            if (gap == 1) parts.push_back(Tr("cellEmpty"));
            if (gap > 1) parts.push_back(Fill("cellsEmpty", {std::to_string(gap)}));
            gap = 0;
        };
        for (int column = 1; column <= GameData::kBoardColumns; ++column) {
            const Block* b = f->CellAt({row, column});
            if (!b) {
                ++gap;
                continue;
            }
            flushGap();
            any = true;
            parts.push_back(CellWords(b->blockColor, b->secondColor));
        }
        // A wholly empty row joins the run that emptyFrom opened, and its gap is not written out.
        // With rows 1 to 8 empty and a block in row 9, the run is spoken as 1 to 8 just before row
        // 9.
        if (!any) {
            if (emptyFrom == 0) emptyFrom = row;
            continue;
        }
        flushEmpty(row - 1);
        flushGap();
        std::string line;
        for (size_t i = 0; i < parts.size(); ++i) line += (i ? ", " : "") + parts[i];
        out += " " + Fill("rowWords", {std::to_string(row), line});
    }
    // A run that reaches the bottom has no later row to close it.
    flushEmpty(GameData::kBoardRows);
    std::vector<const BlockGroup*> offer;
    for (const BlockGroup* g : f->_cubeGroups)
        if (engine::Exists(g)) offer.push_back(g);
    // The list's order is not relied on: pieces are read by slot, and the slot numbers are spoken
    // from 1.
    std::sort(offer.begin(), offer.end(), [](const BlockGroup* a, const BlockGroup* b) { return a->index < b->index; });
    std::string pieces;
    for (const BlockGroup* g : offer)
        pieces += (pieces.empty() ? "" : "; ") + std::to_string(g->index + 1) + ": " + PieceWords(g);
    out += " " + (pieces.empty() ? Tr("offerEmpty") : Fill("offerWords", {pieces}));
    out += " " + Fill("describeScore", {Number(f->score)});
    return out;
}

void Announcer::Describe() { Say(DescribeBoard(AnnounceField())); }

void Announcer::Awake() {
    inst = this;
    Piece::GroupPutEvent.Add(engine::Event<Piece*>::Handler::Bind(this, &Announcer::OnDrop));
}

void Announcer::OnDestroy() {
    // Bound to the same object and method as in Awake, so that Remove can find the handler; left
    // in place it would call a destroyed component.
    Piece::GroupPutEvent.Remove(engine::Event<Piece*>::Handler::Bind(this, &Announcer::OnDrop));
    // A newer announcer may have taken the place since; it stays registered.
    if (inst.get() == this) inst.reset();
}

void Announcer::OnDrop(Piece* piece) {
    GameField* f = AnnounceField();
    auto* g = dynamic_cast<BlockGroup*>(piece);
    if (!f || !g) return;
    pending_.waiting = true;
    // The board may have taken the piece's cells already: its words from before the drop.
    const size_t slot = static_cast<size_t>(g->index);
    pending_.piece = slot < offerWords_.size() && !offerWords_[slot].empty() ? offerWords_[slot] : PieceWords(g);
    // The board may have taken the drop already (it then names the piece's left column).
    const int W = g->Width();
    // The step count has grown past Update's snapshot if the board handled this event first.
    const bool played = f->Rules().counters().totalStep > pending_.stepsBefore;
    int left = f->putColumn;
    // Before the board acts, putColumn is the aimed column, which is the middle one for a piece
    // three wide: aimed at 5, it covers 4 to 6 and 4 is spoken. For a piece two wide, an aim of 0
    // is spoken as column 1.
    if (!played) left = W == 3 ? f->putColumn - 1 : (W == 2 && f->putColumn == 0 ? 1 : f->putColumn);
    pending_.column = left;
}

void Announcer::Update() {
    GameField* f = AnnounceField();
    if (!f) return;
    // Waits until the board is idle, so that removals, combo and score are final for this drop.
    if (pending_.waiting && DemoPlayer::BoardIdle(f)) {
        pending_.waiting = false;
        const rules::Counters& k = f->Rules().counters();
        std::string s = Fill("announceDrop", {pending_.piece, std::to_string(pending_.column)});
        std::vector<std::string> parts;
        if (k.destroyed > 0) parts.push_back(Fill("announceRemoved", {std::to_string(k.destroyed)}));
        if (k.combo > 1) parts.push_back(Fill("announceCombo", {std::to_string(k.combo)}));
        parts.push_back(Fill("announceScore", {Number(k.score)}));
        std::string tail;
        for (size_t i = 0; i < parts.size(); ++i) tail += (i ? ", " : "") + parts[i];
        // A sentence begins with a capital letter ("Red L piece into column 4: ...").
        if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
        Say(s + ": " + tail);
    }
    // Not refreshed while a drop waits, so the values from before it survive until it is spoken;
    // in the frame that speaks it, the snapshot already moves on to the new offer.
    if (!pending_.waiting) {
        pending_.stepsBefore = f->Rules().counters().totalStep;
        // The offered pieces in words, ready for the next drop.
        offerWords_.assign(3, std::string());
        for (const BlockGroup* g : f->_cubeGroups)
            if (engine::Exists(g) && g->index >= 0 && g->index < 3) offerWords_[static_cast<size_t>(g->index)] = PieceWords(g);
    }
    // The end of a game, as its popups open.
    bool revival = false, over = false;
    for (auto* p : engine::World::FindObjectsOfType<RevivalPopup>()) revival = revival || p->gameObject()->activeInHierarchy();
    for (auto* p : engine::World::FindObjectsOfType<GameOverPopup>()) over = over || p->gameObject()->activeInHierarchy();
    // Spoken only in the frame where the popup goes from hidden to shown; the flags stored below
    // follow it, so closing and opening it again speaks again.
    if (revival && !revivalSaid_) {
        const int seconds = static_cast<int>(RevivalPopup::CountdownLength());
        Say(Fill("announceRevival", {Tr("reviveTips"), std::to_string(seconds)}));
    }
    if (over && !overSaid_) Say(Fill("announceGameOver", {Number(f->score)}));
    revivalSaid_ = revival;
    overSaid_ = over;
}
