/*
 * Registers the server settings type and a world-reset hook that returns the connection and its
 * events to their starting state. The layer below goes first, and the static flag keeps a second
 * call from adding another hook.
 */
#include "server/ServerLayer.h"

#include "engine/ScriptableObject.h"
#include "engine/World.h"
#include "server/GxDataManager.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponseEvent.h"
#include "server/GxServer.h"
#include "server/GxServerManager.h"
#include "services/ServicesLayer.h"

namespace Gxtech {

void ServerLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    VektaFramework::ServicesLayer::Register();
    engine::ScriptableObject::RegisterType<GxServerSetting>("GxServerSetting");
    // A world reset forgets the connection, its request helper and who listens to answers.
    engine::World::OnReset([] {
        // With no entry left, the next request chooses again; a url override is not cleared here
        // and applies to that choice.
        GxServerManager::server.reset();
        GxServerManager::requestCallback.Clear();
        GxServerManager::timeoutMs = GxServerManager::kDefaultTimeoutMs;
        GxHttpRequest::helper.reset();
        GxHttpResponseEvent::ClearAll();
        GxDataManager::onWithdrawConfigs.Clear();
        GxDataManager::onWithdrawRecords.Clear();
        GxDataManager::onRankWithdrawConfigs.Clear();
        GxDataManager::onRankWithdrawRecords.Clear();
        GxDataManager::onGetMyRankReward.Clear();
        GxDataManager::onGetRankData.Clear();
    });
}

}  // namespace Gxtech
