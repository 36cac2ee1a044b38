#pragma once
// The edition switch: objects that belong only to the cash-reward edition are hidden when the
// device data say this is not that edition.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace VektaFramework {

class RedPackGUI : public engine::Component {
public:
    std::vector<engine::Ptr<engine::GameObject>> guis;
    void Awake() override;
};

}  // namespace VektaFramework
