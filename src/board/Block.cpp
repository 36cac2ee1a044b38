/*
 * Builds the cell template and turns a cell's colour values into sprites, material and overlay.
 * BuildTemplate fills sprite lists indexed by the numeric ColorType; SetColor, SetSecondColor and
 * RefreshLook pick from them through LookOf, which prefers the symbol version while symbols are
 * shown. The second colour is stored and drawn separately from the marker's visibility, until
 * DestroySecondColor makes it the main one.
 */
#include "board/Block.h"

#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/pool/PoolObject.h"
#include "framework/resources/ResManager.h"
#include "record/GameDataManager.h"

namespace {

// The resource manager's entry wins over the project's art of the same name.
engine::Ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    if (auto s = VektaFramework::ResManager::Instance()->Load<engine::Sprite>(name)) return engine::Ptr<engine::Sprite>(s);
    // Not in the catalogue: the project's art of that name.
    return engine::Ptr<engine::Sprite>(engine::Sprite::Load(name));
}

}  // namespace

void Block::BuildTemplate(engine::GameObject* root) {
    root->AddComponent<VektaFramework::PoolObject>();
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->sortingOrder = 1;
    auto* block = root->AddComponent<Block>();
    block->spRenderer = sr;
    // The order of both arrays must follow ColorType, since the setters index the lists by its
    // value. Entry 5 of kCell is the rainbow, which has no marker.
    static const char* kCell[] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow", "cell_rainbow"};
    static const char* kMarker[] = {"marker_blue", "marker_green", "marker_purple", "marker_red", "marker_yellow"};
    for (const char* n : kCell) block->colorList.push_back(SpriteNamed(n));
    for (const char* n : kMarker) block->smallColorList.push_back(SpriteNamed(n));
    // Only the five ordinary colours have symbol sprites. An entry is pushed for each index, so
    // positions stay aligned with the plain lists; index 3 is "cell_red_symbol".
    for (int i = 0; i < 5; ++i) {
        block->symbolColorList.push_back(SpriteNamed(std::string(kCell[i]) + "_symbol"));
        block->symbolSmallColorList.push_back(SpriteNamed(std::string(kMarker[i]) + "_symbol"));
    }
    block->normalMaterial = engine::Material::Make("SpriteDefault");
    // The rainbow's colours move under the still shine of its overlay (mask): frame by frame,
    // each a whole cell, so no seam crosses the cell.
    block->colorScroll = engine::Material::Make("ColorScroll", "Sprites/Default");
    for (int f = 0; f < 8; ++f) block->colorScroll->frames.push_back(SpriteNamed("cell_rainbow_" + std::to_string(f)));
    sr->material = block->normalMaterial;

    engine::GameObject* second = engine::GameObject::Create("second", root->transform());
    second->transform()->SetLocalPosition({0.22f, -0.22f, 0});
    auto* ssr = second->AddComponent<engine::SpriteRenderer>();
    ssr->sortingOrder = 2;
    block->secondRenderer = ssr;
    // Hidden until ShowSecondMarker(true); SetSecondColor alone does not reveal it.
    second->SetActive(false);

    engine::GameObject* maskGo = engine::GameObject::Create("mask", root->transform());
    auto* msr = maskGo->AddComponent<engine::SpriteRenderer>();
    msr->sprite = SpriteNamed("cell_rainbow_mask");
    msr->sortingOrder = 2;
    block->mask = maskGo;
    maskGo->SetActive(false);
}

namespace {
// The sprite of colour value v (0..4) in the current look; the plain one where a symbol sprite
// is missing.
const engine::Ptr<engine::Sprite>* LookOf(const std::vector<engine::Ptr<engine::Sprite>>& plain,
                                          const std::vector<engine::Ptr<engine::Sprite>>& symbol, int v) {
    // A negative value would become a huge index and miss both lists. The result points into a
    // list, or is null when there is no entry, and the callers then keep the current sprite.
    const auto i = static_cast<size_t>(v);
    if (Block::SymbolsShown() && i < symbol.size() && symbol[i]) return &symbol[i];
    if (i < plain.size()) return &plain[i];
    return nullptr;
}
}  // namespace

bool Block::SymbolsShown() {
    if (!GameDataManager::HasInstance()) return true;
    const auto& data = GameDataManager::Instance()->data;
    return !data || data->isShowSymbols;
}

std::string Block::CellArtName(ColorType c) {
    static const char* kNames[] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow"};
    const int v = ToInt(c);
    // Value 3 gives "cell_red_symbol" with symbols on and "cell_red" with them off. Unlike LookOf,
    // this does not check that the symbol art exists.
    if (v >= 0 && v <= 4) return std::string(kNames[v]) + (SymbolsShown() ? "_symbol" : "");
    if (c == ColorType::Colour) return "cell_rainbow";
    return {};
}

void Block::RefreshLook() {
    const int v = ToInt(blockColor);
    // A rainbow cell lies outside 0 to 4 and keeps its sprite. The marker below is updated even
    // while hidden, so it is right when shown.
    if (v >= 0 && v <= 4 && spRenderer)
        if (const auto* sp = LookOf(colorList, symbolColorList, v)) spRenderer->sprite = *sp;
    const int s = ToInt(secondColor);
    if (s >= 0 && s <= 4 && secondRenderer)
        if (const auto* sp = LookOf(smallColorList, symbolSmallColorList, s)) secondRenderer->sprite = *sp;
}

void Block::SetColor(ColorType colorType) {
    blockColor = colorType;
    // Material and overlay are reset first, so a cell that was a rainbow does not keep its
    // scrolling colours or gloss as an ordinary one. For None this reset is all that changes on
    // screen; the old sprite stays.
    if (spRenderer) spRenderer->material = normalMaterial;
    if (mask) mask->SetActive(false);
    const int v = ToInt(colorType);
    if (v >= 0 && v <= 4) {
        if (spRenderer)
            if (const auto* sp = LookOf(colorList, symbolColorList, v)) spRenderer->sprite = *sp;
    } else if (colorType == ColorType::Colour) {
        if (spRenderer) {
            if (colorList.size() > 5) spRenderer->sprite = colorList[5];
            spRenderer->material = colorScroll;
        }
        if (mask) mask->SetActive(true);
    }
}

void Block::SetSecondColor(ColorType colorType) {
    secondColor = colorType;
    const int v = ToInt(colorType);
    if (v >= 0 && v <= 4 && secondRenderer)
        if (const auto* sp = LookOf(smallColorList, symbolSmallColorList, v)) secondRenderer->sprite = *sp;
}

void Block::DestroySecondColor() {
    // Must come before secondColor is cleared, as it reads it. A second colour has to be set,
    // otherwise the cell's colour becomes None.
    SetColor(secondColor);
    secondColor = ColorType::None;
    ShowSecondMarker(false);
    transform()->SetLocalScale({0.5f, 0.5f, 1});
    engine::Tweens::Scale(transform(), 1.0f, 0.4f)->SetEase(secondColorOut);
}

void Block::SetOrder(bool isTop) {
    // A held cell is drawn over the whole game screen, the main screen's bars and buttons
    // included (its canvas is on layer 0); its marker and rainbow gloss stay over its face.
    const int layer = isTop ? kHeldSortingLayer : 0;
    if (spRenderer) {
        // The face goes from 1 to 10 and the marker and gloss from 2 to 11, so they stay one step
        // above it in both states.
        spRenderer->sortingOrder = isTop ? 10 : 1;
        spRenderer->sortingLayer = layer;
    }
    if (secondRenderer) {
        secondRenderer->sortingOrder = isTop ? 11 : 2;
        secondRenderer->sortingLayer = layer;
    }
    if (mask)
        if (auto* m = mask->GetComponent<engine::SpriteRenderer>()) {
            m->sortingOrder = isTop ? 11 : 2;
            m->sortingLayer = layer;
        }
}

void Block::ShowSecondMarker(bool on) {
    if (secondRenderer) secondRenderer->gameObject()->SetActive(on);
}

void Block::SetTint(engine::Color c) {
    // Tints the main sprite only, not the marker or the gloss. SetColor does not reset it.
    if (spRenderer) spRenderer->color = c;
}
