#pragma once
// One offered piece: a small rigid group of cells that sits in an offer slot, is grabbed with the
// pointer, dragged over the board and released onto a column. It builds its cells from a catalogue
// entry (or a saved colour list), corrects the random colours of a fresh piece, shows the ghost
// cells on the landing preview while held, picks the landing column and announces the drop.
#include <array>
#include <cstdint>
#include <vector>

#include "board/Block.h"
#include "board/Catalogue.h"
#include "board/Piece.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Tween.h"
#include "record/ColorType.h"

class BlockGroup : public Piece {
public:
    static constexpr const char* kTemplate = "BlockGroup";

    const MainProject::BlockGroupType* Data = nullptr;
    const MainProject::ColorBlockGroupType* DataColour = nullptr;
    engine::Ptr<engine::GameObject> psColour;
    bool canClickCrossUI = false;
    float tempUpPos = 0;
    float moveOffset = 0;
    float previewOffset = 0;
    bool canPut = false;
    bool isClick = false;
    std::array<int, 9> columnMaxRow{};
    int tutorialStep = 0;

    // Shared by all pieces; each starts with a handler that does nothing (the drop is Piece::GroupPutEvent).
    inline static engine::Event<BlockGroup*> GroupTouchedEvent;
    inline static engine::Event<BlockGroup*> GroupDragEvent;

    void InitWithData(const MainProject::BlockGroupType* data) override;
    void CreateReloadGroup(const MainProject::BlockGroupType* data, const std::vector<ColorType>& colors) override;
    void CreateColourGroup(const MainProject::ColorBlockGroupType* data) override;
    // The first colour of the game's set that differs from `color` (Blue if none does).
    ColorType GetNewRandomColor(ColorType color) const;
    const std::vector<Block*>& GetBlockList() const { return cubes; }
    void Smaller();
    void Larger();
    void ResetPosition();
    // Ends a hold without a drop: the piece is let go, its preview hidden, and it returns to its
    // slot (an interrupted gesture, a popup or an advert over the game).
    void PutBack();
    // Answers a press that cannot be taken now (the board still moves): a short shake and a soft
    // sound.
    void Nudge();
    // How far a held piece's centre is drawn above the pointer: its lowest cell stays the same
    // gap above the pointer for every height.
    float HeldLift() const;
    void RefreshCubeScale();
    void CreatePreviewBlockGroup();
    void DownBlock();

    // Shape facts (of the rainbow entry when isColour): width, height, and the id that is saved
    // with the piece (the shape's id, or the rainbow entry's index; 0 without an entry).
    int Width() const override;
    int Height() const;
    int ShapeId() const override;

    // Returns the cells to the pool and destroys the piece object.
    void Discard() override;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnMouseCancel() override;

    static void BuildTemplate(engine::GameObject* root);
    // The colour correction of a fresh piece on its colour list (cells in creation order);
    // `set` is the game's colour set, which decides what "away from" a colour means.
    static void CorrectColors(int id, std::vector<ColorType>& colors, const std::array<ColorType, 3>& set);

private:
    engine::TweenPtr nudge_;
    void BuildCells(int R, int C, const std::vector<std::uint8_t>& data, const std::vector<ColorType>& colors, bool fresh);
};
