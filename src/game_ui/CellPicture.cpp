/*
 * Keeps a UI image showing a cell in the look currently in use. Follow attaches one component to
 * the image and stores the plain name; Refresh, run then and on every enable, resolves that name
 * through LookOf and changes the sprite only if the result differs.
 */
#include "game_ui/CellPicture.h"

#include "board/Block.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

std::string CellPicture::LookOf(const std::string& plainArt) {
    static const char* const kPlain[] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow"};
    // The position in the list is the ColorType value: "cell_red" is at index 3, which is Red.
    // Reordering the list would show wrong colours.
    for (int i = 0; i < 5; ++i)
        if (plainArt == kPlain[i]) return Block::CellArtName(static_cast<ColorType>(i));
    return plainArt;
}

void CellPicture::Follow(engine::Image* image, const std::string& plainArt) {
    if (!image) return;
    auto* p = image->gameObject()->GetComponent<CellPicture>();
    // Reusing the component keeps repeated calls from stacking several on one image.
    if (!p) p = image->gameObject()->AddComponent<CellPicture>();
    p->plainArt = plainArt;
    p->Refresh();
}

void CellPicture::Refresh() {
    if (plainArt.empty()) return;
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    const std::string name = LookOf(plainArt);
    if (name != shown_) {
        image->SetSprite(name);
        shown_ = name;
    }
}
