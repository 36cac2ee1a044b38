/*
 * Runs the engine layer's registration, then registers ResManager as a scriptable object type;
 * calls after the first do nothing.
 */
#include "framework/FrameworkLayer.h"

#include "engine/EngineLayer.h"
#include "engine/ScriptableObject.h"
#include "framework/resources/ResManager.h"

namespace VektaFramework {

void FrameworkLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::EngineLayer::Register();
    engine::ScriptableObject::RegisterType<ResManager>("ResManager");
}

}  // namespace VektaFramework
