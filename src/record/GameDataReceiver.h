#pragma once
// Shows one field of the player record in the text label on its own object, and redraws when
// the record raises DataChanged().
//
//   auto* r = go->AddComponent<Tumblestack::GameDataReceiver>();   // inside a construction scope
//   r->dataFieldName = "diamond";
#include <functional>
#include <string>

#include "data/DataBaseGUIReceiver.h"
#include "record/GameData.h"

namespace engine {
class GameObject;
}

namespace Tumblestack {

class GameDataReceiver : public VektaFramework::DataBaseGUIReceiver<GameData> {
public:
    // Sets the text of the object's label (the engine's Text component on it).
    using LabelSetter = std::function<void(const std::string&)>;

    // The text last written to the label.
    const std::string& shownText() const { return shown_; }

protected:
    GameData* GetData() override;
    void OnAwake() override;
    void OnValueChanged() override;

private:
    LabelSetter label_;
    std::string shown_;
};

}  // namespace Tumblestack
