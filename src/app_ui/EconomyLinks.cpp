/*
 * Passes rewards and extra refreshes from the economy's rules to whichever screens have filled the
 * hooks, and keeps each reward list shown in one process-wide history.
 */
#include "app_ui/EconomyLinks.h"

#include "app_ui/AppHooks.h"
#include "record/GameDataManager.h"

namespace {
std::vector<std::vector<RewardItem>>& Shown() {
    static std::vector<std::vector<RewardItem>> s;
    return s;
}
}  // namespace

std::string TimesText(long long n) { return "x" + std::to_string(n); }

void EconomyLinks::ShowReward(const std::vector<RewardItem>& items) {
    Shown().push_back(items);
    if (appHooks.showReward) appHooks.showReward(items);
}

void EconomyLinks::AddRefreshTime(int count) {
    if (appHooks.addRefreshTime) {
        // A set hook takes the whole count, and the record is not touched here.
        appHooks.addRefreshTime(count);
        return;
    }
    auto& data = *GameDataManager::Instance()->data;
    data.AddRefreshTimes(count);
}

// The reference follows the live history, so Clear empties it too.
const std::vector<std::vector<RewardItem>>& EconomyLinks::RewardHistory() { return Shown(); }

void EconomyLinks::Clear() {
    Shown().clear();
    appHooks.showReward = nullptr;
    appHooks.addRefreshTime = nullptr;
    appHooks.showCommentReward = nullptr;
}
