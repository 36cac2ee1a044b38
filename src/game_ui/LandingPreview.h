#pragma once
// What a held piece will do, drawn on the board while the player drags it: the columns it would
// drop into are lit from top to bottom (the "preview_column" art), and the cells where it would
// stop are marked in its colours. A piece that does not fit there lights its columns red, marks
// nothing and shows its own cells reddened.
//
// The component sits on the board object and reads what the held piece decided in its drag frame
// (the board's putColumn, the piece's canPut); it changes nothing of the rules.
#include <vector>

#include "board/BoardPos.h"
#include "engine/Component.h"
#include "engine/Object.h"

class BlockGroup;
class GameField;
namespace engine {
class SpriteRenderer;
}

class LandingPreview : public engine::Component {
public:
    // What is shown now (for the screens' tests): whether anything is shown, whether the piece
    // fits, its leftmost column and width, and the board cells where it would stop.
    bool shown = false;
    bool fits = false;
    int leftColumn = 0;
    int width = 0;
    std::vector<BoardPos> cells;

    engine::Ptr<engine::SpriteRenderer> columns;
    std::vector<engine::Ptr<engine::SpriteRenderer>> markers;

    // The board cells where `piece`, dropped with its leftmost column `left`, comes to rest (in the
    // order of the piece's cells), as the rules land it; rows past the bottom row mean it does not
    // fit, and a column off the board gives none.
    static std::vector<BoardPos> StopCells(const GameField* f, const BlockGroup* piece, int left);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Hide();
    engine::SpriteRenderer* Marker(size_t i);
    engine::Ptr<BlockGroup> reddened_;
};
