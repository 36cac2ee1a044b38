/*
 * Builds the board's object tree in code and hands back its controller. The controller is attached
 * to the root first; the areas, the hidden landing preview and the three offer slots are then
 * created beneath it and stored in its fields as they appear. A main camera is added only when the
 * scene has none.
 */
#include "board/BoardScene.h"

#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace BoardScene {

GameField* Build() {
    engine::ConstructionScope scope;
    if (!engine::Camera::main()) {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 6.4f;
    }
    engine::GameObject* root = engine::GameObject::Create("GameField");
    engine::Transform* rt = root->transform();
    auto* f = root->AddComponent<GameField>();

    engine::GameObject* content = engine::GameObject::Create("blockContent", rt);
    f->blockContent = content->transform();
    engine::GameObject* bottom = engine::GameObject::Create("bottomBlock", rt);
    bottom->transform()->SetLocalPosition({0, kBottomY, 0});
    f->bottomBlock = bottom->transform();
    engine::GameObject* center = engine::GameObject::Create("gameCenter", rt);
    center->transform()->SetLocalPosition({0, kCenterY, 0});
    f->gameCenter = center->transform();

    engine::GameObject* pv = engine::GameObject::Create("preview", center->transform());
    pv->transform()->SetLocalPosition({0, kPreviewY, 0});
    pv->transform()->SetLocalScale({0.74f, 1, 1});
    auto* sr = pv->AddComponent<engine::SpriteRenderer>();
    sr->drawMode = engine::SpriteDrawMode::Sliced;
    sr->size = {1, 0.74f};
    sr->sortingOrder = 5;
    f->preview = sr;
    pv->SetActive(false);

    // Slots are appended in order 0 to 2, so a position in touchFields equals the slot number that
    // GameField::CreatePiece looks up.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slot = engine::GameObject::Create("touchField" + std::to_string(i), rt);
        slot->transform()->SetLocalPosition({kSlotX[i], kSlotY, 0});
        f->touchFields.emplace_back(slot->transform());
    }
    // Nine columns by ten rows at 0.74 a cell: 6.66 wide and 7.4 high, starting at x -3.33 and y
    // -3.33 + 0.37 = -2.96.
    f->fieldRect = engine::Rect(-3.33f, -3.33f + kCenterY, 6.66f, 7.4f);
    return f;
}

}  // namespace BoardScene
