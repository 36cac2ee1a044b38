/*
 * Registers the layer's settings types with the engine and hooks its static state into the world
 * reset, since statics outlive the world's objects.
 */
#include "platform/PlatformLayer.h"

#include "data/DataLayer.h"
#include "engine/ScriptableObject.h"
#include "engine/World.h"
#include "platform/ADSetting.h"
#include "platform/AdManager.h"
#include "platform/AdMask.h"
#include "platform/PlatformEvent.h"
#include "platform/fbig/FbIgManager.h"
#include "platform/fbig/FbIgSetting.h"

namespace VektaFramework {

void PlatformLayer::Register() {
    // A second pass would add the reset handlers again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    DataLayer::Register();
    engine::ScriptableObject::RegisterType<::ADSetting>("ADSetting");
    engine::ScriptableObject::RegisterType<FbIg::FbIgSetting>("FbIgSetting");
    // A world reset forgets who listens to the platform's reports and what the adverts knew.
    engine::World::OnReset(&PlatformEvent::ClearAll);
    engine::World::OnReset([] {
        AdManager::videoStartEvent.Clear();
        AdManager::videoCloseEvent.Clear();
        AdManager::videoClosedEarlyEvent.Clear();
        // Assigning an empty set drops the stored callable, so AdvertsRemoved() answers false
        // until the hook is filled again.
        platformHooks = {};
        // Left true, this would keep piece input blocked after the reset.
        AdMask::isMasking = false;
        FbIg::FbIgManager::onGetLeaderboard.Clear();
        FbIg::FbIgManager::onGetPlayerData.Clear();
        FbIg::FbIgManager::onPause.Clear();
    });
}

}  // namespace VektaFramework
