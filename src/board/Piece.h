#pragma once
// What the board knows of an offered piece: its slot, its cells, how tall each of its columns is,
// whether it is a rainbow piece, how to build it from the catalogue with the colours the rules
// gave it, and the event it raises when it is let go over a column where it fits. The game screen's piece object (BlockGroup) is
// the one implementation; the board makes it from the piece template and never includes it.
#include <vector>

#include "board/Block.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "record/ColorType.h"

namespace MainProject {
struct BlockGroupType;
struct ColorBlockGroupType;
}  // namespace MainProject

class Piece : public engine::Component {
public:
    int index = 0;                 // the offer slot, 0..2
    bool isColour = false;         // a rainbow piece
    std::vector<int> groupMaxRow;  // cells in each of the piece's columns, left to right
    std::vector<Block*> cubes;     // the cells, in creation order

    // Raised by a piece let go where it fits; the board takes its cells.
    inline static engine::Event<Piece*> GroupPutEvent;

    // Rebuilds a saved piece with its saved colours.
    virtual void CreateReloadGroup(const MainProject::BlockGroupType* data, const std::vector<ColorType>& colors) = 0;
    // Fills a rainbow piece from a rainbow catalogue entry.
    virtual void CreateColourGroup(const MainProject::ColorBlockGroupType* data) = 0;
    // Width in columns, and the id saved with the piece.
    virtual int Width() const = 0;
    virtual int ShapeId() const = 0;
    // Returns the cells to the pool and destroys the piece object.
    virtual void Discard() = 0;
};
