#pragma once
// The toast service: a short message shown over the game (withdrawal results, identity checks).
//
//   VektaFramework::GameTips::PopTips("提现成功!");
//
// The toast is the platform's own: a native toast on the phone, the plugin simulator's toast on the
// desktop, shown through the platform manager's helper. Before the platform manager has a helper
// nothing is shown. Every tip is also recorded, so headless runs and tests can see what was asked.
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

namespace VektaFramework {

class GameTips : public SceneSingleton<GameTips> {
public:
    // Shows `text` as a toast when the platform manager has its helper; otherwise nothing shows.
    static void PopTips(const std::string& text);

    // Every tip asked for since the last world reset, oldest first (shown or not).
    static const std::vector<std::string>& History();
    // The last tip asked for; empty when none was.
    static std::string LastTip();
    static void ClearHistory();
};

}  // namespace VektaFramework
