#pragma once
// The toast service: a short message shown over the game (withdrawal results, identity checks).
//
//   VektaFramework::GameTips::PopTips("提现成功!");
//
// The toast itself is drawn by whoever installs a presenter: the platform manager's bridge (a
// native toast on the phone, the plugin simulator on the desktop). Without a presenter a tip is
// not shown. Every tip is also recorded, so headless runs and tests can see what would have been
// shown.
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

namespace VektaFramework {

class GameTips : public SceneSingleton<GameTips> {
public:
    // Shows `text` as a toast through the installed presenter; without one nothing is shown.
    static void PopTips(const std::string& text);

    // The platform layer installs the function that shows a native toast; an empty function
    // removes it.
    using Presenter = std::function<void(const std::string&)>;
    static void SetPresenter(Presenter presenter);
    static bool HasPresenter();

    // Every tip asked for since the last world reset, oldest first (shown or not).
    static const std::vector<std::string>& History();
    // The last tip asked for; empty when none was.
    static std::string LastTip();
    static void ClearHistory();
};

}  // namespace VektaFramework
