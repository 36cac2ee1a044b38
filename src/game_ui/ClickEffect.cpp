#include "game_ui/ClickEffect.h"

#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/CloseEffects.h"
#include "game_ui/Ui.h"

void ClickEffect::AwakeProc() {
    if (engine::Transform* parent = transform()->parent())
        uiCanvas = parent->gameObject()->GetComponentInParent<engine::Canvas>();
    spineAction = engine::Event<engine::TrackEntry*>::Handler::Bind(this, &ClickEffect::OnSpineComplete);
}

void ClickEffect::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // Any tap is a touch: the board's idle advert starts counting again.
    if (GameField::inst) GameField::inst->checkClickTime = 0;
    if (!clickSpine) return;
    engine::Transform* t = clickSpine->transform();
    const engine::Vector2 screen = engine::Input::mousePosition().xy();
    engine::Camera* cam = uiCanvas ? uiCanvas->eventCamera() : nullptr;
    if (cam) {
        const engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        t->SetPosition({world.x, world.y, t->position().z});
    } else if (uiCanvas) {
        const engine::Vector3 world = uiCanvas->ScreenToWorld(screen);
        t->SetPosition({world.x, world.y, t->position().z});
    }
    // Drawn over the dialogs opened since the last tap too; it takes no touches, so being on top
    // changes nothing for them.
    transform()->SetAsLastSibling();
    clickSpine->gameObject()->SetActive(true);
    engine::TrackEntry* entry = clickSpine->state().SetAnimation(0, "animation", false);
    if (entry) entry->Complete.Add(spineAction);
}

void ClickEffect::OnSpineComplete(engine::TrackEntry* entry) {
    // The listener only takes itself off again; hiding the ripple is its CloseSpine's work.
    if (entry) entry->Complete.Remove(spineAction);
}

namespace {

void BuildClickEffect(engine::GameObject* root) {
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->FillParent();
    auto* effect = root->AddComponent<ClickEffect>();
    auto* spineRt = Ui::Rect("clickSpine", rt, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto* spine = spineRt->gameObject()->AddComponent<engine::SkeletonGraphic>();
    spine->raycastTarget = false;
    spine->sprite = engine::Sprite::Load("click_ripple");
    // The ripple's animation grows a ring and fades it out.
    spine->state().durations["animation"] = 0.4f;
    spine->state().looks["animation"] = "click";
    spineRt->gameObject()->AddComponent<CloseSpine>()->closeType = CloseType::Hide;
    spineRt->gameObject()->SetActive(false);
    effect->clickSpine = spine;
}
}  // namespace

void ClickEffect::BuildTemplate(engine::GameObject* root) { BuildClickEffect(root); }
