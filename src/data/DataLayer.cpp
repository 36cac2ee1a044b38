/*
 * Registers this layer's asset type after the framework's; the flag makes every later call return
 * at once.
 */
#include "data/DataLayer.h"

#include "data/ConstantSetting.h"
#include "engine/ScriptableObject.h"
#include "framework/FrameworkLayer.h"

namespace VektaFramework {

void DataLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    FrameworkLayer::Register();
    engine::ScriptableObject::RegisterType<ConstantSetting>("ConstantSetting");
}

}  // namespace VektaFramework
