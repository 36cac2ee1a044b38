#include "engine/EngineLayer.h"

#include "engine/JavaBridge.h"
#include "engine/World.h"

namespace engine {

void EngineLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The plugin's reports are delivered at the start of every frame; a world reset drops queued
    // reports and the bridge.
    World::AddHook(FramePhase::BeginFrame, [] { PluginMessages::Deliver(); });
    World::OnReset([] {
        PluginMessages::Clear();
        JavaBridge::Uninstall();
    });
}

}  // namespace engine
