#pragma once
// What the app screens' popups and rules ask of the screens around them: the reward popup, the
// main screen's refresh counter, the rating reward popup, the tip box, starting the day's game,
// watching a ranking's first place, and the back key. There is one set, `appHooks`, filled by
// the app screens' wiring at every game scene (AppScreens::Wire, app_ui/AppScreens.cpp); tests
// fill their own to watch. EconomyLinks::Clear empties the economy's three.
// Each hook runs on the game thread when a popup or rule asks, and must not destroy the popup
// that called it at once (Object::Destroy waits for the end of the frame). An empty hook gives
// the default said at it.
#include <functional>
#include <string>
#include <vector>

#include "app_ui/EconomyLinks.h"

struct DailyStart;

struct AppHooks {
    // RewardPopup.ShowReward(items), after the economy granted them (it must not grant again).
    // Empty: only recorded (EconomyLinks::RewardHistory).
    std::function<void(const std::vector<RewardItem>& items)> showReward;
    // MainUI.AddRefreshTime(n). Empty: the record's RefreshTimes grows by n.
    std::function<void(int count)> addRefreshTime;
    // Opens CommentRewardPopup. Empty: nothing opens.
    std::function<void()> showCommentReward;
    // Where tips go (the game's tip popup: by index, or a text for `seconds`); they must not open
    // other popups. Empty: only recorded (AppTips::History).
    std::function<void(int index)> showTipIndex;
    std::function<void(const std::string& text, float seconds)> showTipText;
    // Starts the day's game the day's popup chose; false when no game could start. Empty: false.
    std::function<bool(const DailyStart&)> startDailyGame;
    // Watches the first place's game of a ranking (by its name). Empty: the watch buttons stay
    // hidden.
    std::function<void(const std::string& rankName)> watchTop;
    // The back key (Escape on the desktop) went down and nothing else took it. Empty:
    // AppInit::BackKey.
    std::function<void()> backPressed;
};

inline AppHooks appHooks;
