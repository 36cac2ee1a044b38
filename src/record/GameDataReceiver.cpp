#include "record/GameDataReceiver.h"

#include "record/GameDataManager.h"

namespace Tumblestack {

GameData* GameDataReceiver::GetData() { return GameDataManager::Instance()->data.get(); }

void GameDataReceiver::OnAwake() {
    if (findLabel) label_ = findLabel(gameObject());
}

void GameDataReceiver::OnValueChanged() {
    if (!label_ && findLabel) label_ = findLabel(gameObject());
    if (!label_ || !HasField()) return;
    shown_ = GetValueText();
    label_(shown_);
}

}  // namespace Tumblestack
