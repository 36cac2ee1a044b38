#pragma once
// One cell: a board cell, a cell of an offered piece or a ghost cell of the landing preview. A
// pooled scene object made from the "Block" template: the main sprite on the root, a small
// second-colour marker and the rainbow overlay as children.
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardPos.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "record/ColorType.h"

class Block : public engine::Component {
public:
    static constexpr const char* kTemplate = "Block";
    // The sorting layer of a held piece's cells: above the game screen's canvas.
    static constexpr int kHeldSortingLayer = 1;

    engine::Ptr<engine::SpriteRenderer> spRenderer;
    engine::Ptr<engine::SpriteRenderer> secondRenderer;
    std::vector<engine::Ptr<engine::Sprite>> colorList;       // by ColorType 0..5
    std::vector<engine::Ptr<engine::Sprite>> smallColorList;  // by ColorType 0..4
    // The same sprites with each colour's symbol drawn in, used while symbols are switched on.
    std::vector<engine::Ptr<engine::Sprite>> symbolColorList;       // by ColorType 0..4
    std::vector<engine::Ptr<engine::Sprite>> symbolSmallColorList;  // by ColorType 0..4
    engine::Ptr<engine::Material> colorScroll;
    engine::Ptr<engine::Material> normalMaterial;
    engine::AnimationCurve secondColorOut = engine::AnimationCurve::EaseOut();
    BoardPos blockLocation;
    ColorType blockColor = ColorType::Blue;
    ColorType secondColor = ColorType::None;
    engine::Ptr<engine::GameObject> mask;
    engine::Vector3 SmallPos;
    engine::Vector3 LargePos;

    void SetColor(ColorType colorType);
    void SetSecondColor(ColorType colorType);
    // The second colour takes over: the cell pops from half size back to full size.
    void DestroySecondColor();
    void SetPosition(engine::Vector3 p1, engine::Vector3 p2) {
        SmallPos = p1;
        LargePos = p2;
    }
    engine::Vector3 GetSmallPosition() const { return SmallPos; }
    engine::Vector3 GetLargePosition() const { return LargePos; }
    // Drawn as a held piece's cell (over the whole game screen) or as a cell at rest.
    void SetOrder(bool isTop);

    // Shows or hides the second-colour marker object.
    void ShowSecondMarker(bool on);
    bool IsRainbow() const { return blockColor == ColorType::Colour; }
    void SetTint(engine::Color c);

    // Whether cells show their colour's symbol: the player's setting (on when there is no record).
    static bool SymbolsShown();
    // The art name of an ordinary cell of colour c in the current look ("cell_blue_symbol" or
    // "cell_blue"); "cell_rainbow" for Colour, empty for None. For screens that draw cells as
    // pictures of their own.
    static std::string CellArtName(ColorType c);
    // Redraws the main and marker sprites in the current look (after the setting changed); the
    // colours, material and overlay stay as they are.
    void RefreshLook();

    // The rules' id of a board cell (0 for a piece's or a ghost's cell).
    std::uint32_t cellId = 0;

    // Builds the cell template on `root` (registered as "Block").
    static void BuildTemplate(engine::GameObject* root);
};
