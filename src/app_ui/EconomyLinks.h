#pragma once
// Where the economy's rules reach the screens: the reward popup, the main screen's refresh
// counter and the rating reward popup. The popup layer sets them; an unset entry falls back to
// the record alone (a reward is still granted, only not shown). Tests set them to watch.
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
    // RewardPopup.ShowReward(items).
    static inline std::function<void(const std::vector<RewardItem>& items)> showReward;
    // MainUI.AddRefreshTime(n); unset: the record's RefreshTimes grows by n.
    static inline std::function<void(int count)> addRefreshTime;
    // Opens CommentRewardPopup.
    static inline std::function<void()> showCommentReward;

    static void ShowReward(const std::vector<RewardItem>& items);
    static void AddRefreshTime(int count);
    // Every reward shown since the last Clear (tests and the headless runs).
    static const std::vector<std::vector<RewardItem>>& RewardHistory();
    static void Clear();
};

// "x" followed by the number.
std::string TimesText(long long n);
