#pragma once
// Where the economy's rules reach the screens (the reward popup, the main screen's refresh
// counter and the rating reward popup): through appHooks (app_ui/AppHooks.h); an empty hook
// falls back to the record alone (a reward is still granted, only not shown).
#include <functional>
#include <string>
#include <vector>

// One icon of the reward popup: its key ("diamond", "refresh", "removeAD") and its text ("x60").
struct RewardItem {
    std::string icon;
    std::string text;
    bool operator==(const RewardItem&) const = default;
};

struct EconomyLinks {
    static void ShowReward(const std::vector<RewardItem>& items);
    static void AddRefreshTime(int count);
    // Every reward shown since the last Clear (tests and the headless runs).
    static const std::vector<std::vector<RewardItem>>& RewardHistory();
    // Forgets the history and empties the economy's hooks (showReward, addRefreshTime,
    // showCommentReward).
    static void Clear();
};

// "x" followed by the number.
std::string TimesText(long long n);
