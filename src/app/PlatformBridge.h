#pragma once
// The one place that decides how the game reaches its platform's plugin (adverts, store, login,
// device data, analytics):
//
//   Android      the JNI bridge into the app's Java runtime (the Java VM handed to the library
//                when it was loaded, the activity from SDL's Android functions)
//   the desktop  the plugin simulator, drawn over the game (nothing with --no-plugin)
//   the browser  the page's host bridge (nothing with --no-plugin)
//
// With no bridge installed the platform calls do nothing, as on a platform without the plugin.
#include <string>

#include "engine/Application.h"

namespace app {

enum class BridgeKind { None, Jni, PluginSimulator, BrowserHost };

const char* BridgeName(BridgeKind k);

// Which bridge a platform gets.
BridgeKind BridgeFor(engine::RuntimePlatform platform, bool noPlugin);

struct BridgeOptions {
    bool noPlugin = false;
    std::string pluginShow;  // a simulated plugin screen to open at start (desktop, page)
};

// Installs the bridge of the running platform (engine::Application::platform()) and returns what
// it installed; None (logged) when the platform's bridge is not in this build.
BridgeKind InstallPlatformBridge(const BridgeOptions& options);

}  // namespace app
