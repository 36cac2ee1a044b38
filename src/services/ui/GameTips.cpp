/*
 * Records each tip in a process-wide list, then passes it to the platform's toast when a helper
 * exists. The list is emptied on world reset through a hook registered on first use.
 */
#include "services/ui/GameTips.h"

#include <utility>

#include "engine/World.h"
#include "platform/PlatformManager.h"

namespace VektaFramework {
namespace {

struct TipsState {
    std::vector<std::string> history;
    bool hooked = false;
};

TipsState& S() {
    static TipsState s;
    if (!s.hooked) {
        s.hooked = true;
        engine::World::OnReset([] { S().history.clear(); });
    }
    return s;
}

}  // namespace

void GameTips::PopTips(const std::string& text) {
    auto& s = S();
    // Recorded before the helper check, so tips that cannot be shown are kept too.
    s.history.push_back(text);
    auto* platform = PlatformManager::Instance();
    if (platform->GetHelper()) platform->ShowToast(text);
}

const std::vector<std::string>& GameTips::History() { return S().history; }
std::string GameTips::LastTip() { return S().history.empty() ? std::string() : S().history.back(); }
void GameTips::ClearHistory() { S().history.clear(); }

}  // namespace VektaFramework
