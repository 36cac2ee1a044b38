#pragma once
// One offered piece: a small rigid group of cells that sits in an offer slot, is grabbed with the
// pointer, dragged over the board and released onto a column. It builds its cells from a catalogue
// entry with the colours the rules gave it, shows the ghost cells on the landing preview while
// held, picks the landing column (the rules say whether the piece fits there) and announces the
// drop.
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

    // Shared by all pieces; each starts with a handler that does nothing (the drop is Piece::GroupPutEvent).
    inline static engine::Event<BlockGroup*> GroupTouchedEvent;
    inline static engine::Event<BlockGroup*> GroupDragEvent;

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

    // Held without a drag (a tap, a key or a switch picked it): Lift raises the piece and builds
    // its ghost cells as a press does (false while the board moves or an advert covers it);
    // AimAt holds it under a column as a drag there would (the column as putColumn counts it:
    // the piece's only, left or centre column), with the preview and the fit test; DropHeld lets
    // it go there (false, with the refusal sound, where it does not fit: it stays held); PutBack
    // sends it home.
    bool Lift();
    void AimAt(int column);
    bool DropHeld();
    // The columns AimAt takes for this piece's width (as putColumn counts them).
    int FirstColumn() const { return Width() == 3 ? 2 : 1; }
    int LastColumn() const { return Width() == 3 ? 8 : 10 - Width(); }

    static void BuildTemplate(engine::GameObject* root);

private:
    engine::TweenPtr nudge_;
    // The part of a press and of Lift after their checks: held look, ghost cells.
    void BeginHold();
    // Fit test and tutorial gate for the board's putColumn (the rules' Land), on the preview;
    // sets canPut.
    void TestColumn();
    // The drop where canPut: raises GroupPutEvent (the rules move the tutorial on).
    void Drop();
    void BuildCells(int R, int C, const std::vector<std::uint8_t>& data, const std::vector<ColorType>& colors, bool fresh);
};
