// The page's plugin bridge. Outside an Instant Games host the desktop's plugin simulator stands
// in, drawn in the page as on the desktop, so every flow (store, adverts, login) stays playable.
#include <emscripten/emscripten.h>

#include "engine/Log.h"
#include "platform/desktop/PluginOverlay.h"
#include "platform/desktop/PluginSimulator.h"

namespace app {

bool InstallBrowserHostBridge() {
    auto sim = VektaFramework::PluginSimulator::Install();
    VektaFramework::PluginOverlay::Create(sim);
    engine::Log::Info("web: no Instant Games host in this page; the plugin simulator stands in");
    return true;
}

}  // namespace app
