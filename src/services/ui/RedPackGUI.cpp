/*
 * Deactivates the listed objects on Awake unless the platform data report the red version.
 */
#include "services/ui/RedPackGUI.h"

#include "engine/GameObject.h"
#include "platform/PlatformDataHelper.h"

namespace VektaFramework {

void RedPackGUI::Awake() {
    if (PlatformDataHelper::IsRedVersion()) return;
    for (auto& g : guis)
        if (g) g->SetActive(false);
}

}  // namespace VektaFramework
