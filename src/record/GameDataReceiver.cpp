/*
 * Writes the field's text into the Text component on the same object, looking that label up at
 * awake and again on each value change while none has been found.
 */
#include "record/GameDataReceiver.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "record/GameDataManager.h"

namespace Tumblestack {

namespace {
// The engine's text label on the object, or none.
GameDataReceiver::LabelSetter FindLabel(engine::GameObject* go) {
    if (!go) return nullptr;
    engine::Ptr<engine::Text> text = go->GetComponent<engine::Text>();
    if (!text) return nullptr;
    // The captured pointer is tested at each call, because the setter is kept and may outlast the
    // label.
    return [text](const std::string& t) {
        if (text) text->SetText(t);
    };
}
}  // namespace

GameData* GameDataReceiver::GetData() { return GameDataManager::Instance()->data.get(); }

void GameDataReceiver::OnAwake() { label_ = FindLabel(gameObject()); }

void GameDataReceiver::OnValueChanged() {
    if (!label_) label_ = FindLabel(gameObject());
    if (!label_ || !HasField()) return;
    shown_ = GetValueText();
    label_(shown_);
}

}  // namespace Tumblestack
