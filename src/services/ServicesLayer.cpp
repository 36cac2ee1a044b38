/*
 * Registers the clip table's type once, after the layer below; the flag is set first, so a
 * repeated call returns at once.
 */
#include "services/ServicesLayer.h"

#include "engine/ScriptableObject.h"
#include "platform/PlatformLayer.h"
#include "services/audio/AudioClipSetting.h"

namespace VektaFramework {

void ServicesLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    PlatformLayer::Register();
    engine::ScriptableObject::RegisterType<AudioClipSetting>("AudioClipSetting");
}

}  // namespace VektaFramework
