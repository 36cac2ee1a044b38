#pragma once
// The game in words, for players who do not see the screen well (the page's live region reads
// them out): after each step what happened ("Red L piece into column 4: 6 cells removed, combo
// 2, score 1,240"), the revival offer and the end of a game as they open, and on request (the D
// key, the page's button) the board row by row with each cell's colour and symbol, then the
// offered pieces. Texts follow the current language.
#include <functional>
#include <string>
#include <vector>

#include "board/BoardPos.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "game_ui/GameHooks.h"
#include "record/ColorType.h"

class BlockGroup;
class GameField;

class Announcer : public engine::Component {
public:
    inline static engine::Ptr<Announcer> inst;
    // The words go to gameHooks.announce (the page's live region) and are kept (lastText).

    // Says `text` now.
    static void Say(const std::string& text);
    // The last text said (tests, the page).
    static const std::string& lastText();
    // The board row by row, then the offer, in words; said when asked for (D, the page's button).
    static std::string DescribeBoard(const GameField* f);
    static void Describe();

    // A piece in words: its colours and shape ("red L piece", "red and blue square").
    static std::string PieceWords(const BlockGroup* g);
    // One cell in words: its colour with its symbol, and a second colour's ("red heart with
    // blue circle"); a rainbow cell is "rainbow".
    static std::string CellWords(ColorType colour, ColorType second);
    // A whole number with thousands separators (1,240).
    static std::string Number(long long n);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnDrop(class Piece* piece);
    struct Pending {
        bool waiting = false;
        std::string piece;
        int column = 0;
        int stepsBefore = 0;
    } pending_;
    bool revivalSaid_ = false, overSaid_ = false;
    std::vector<std::string> offerWords_;
};
