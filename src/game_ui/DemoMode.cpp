/*
 * Attaches an auto-player to game scenes and tells it how to deal with the simulated plugin
 * screens. Enable stores the pace, installs the plugin hook, and wraps the scene's extras callback
 * so that AddTo runs for each later scene. AddTo does nothing while a DemoPlayer exists, so there
 * is one at a time.
 */
#include "game_ui/DemoMode.h"

#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/JavaBridge.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameScene.h"
#include "platform/desktop/PluginSimulator.h"

namespace DemoMode {

namespace {
bool enabled = false;
float think = 0.25f;

void AddTo(GameField* f) {
    if (!f || engine::World::FindObjectOfType<DemoPlayer>()) return;
    auto* p = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    p->thinkTime = think;
}
}  // namespace

void WatchPlugin() {
    // Returns whether a sheet covers the game; canTap says whether it may be closed yet. True with
    // canTap false makes the player wait, and tapAt counts only when canTap is true.
    gameHooks.demo.pluginSheet = [](engine::Vector2& tapAt, bool& canTap) {
        auto sim = std::dynamic_pointer_cast<VektaFramework::PluginSimulator>(engine::JavaBridge::CurrentShared());
        if (!sim) return false;
        using Sheet = VektaFramework::PluginSimulator::Sheet;
        const auto& screen = sim->screen();
        const int w = engine::Screen::width(), h = engine::Screen::height();
        canTap = false;
        if (screen.sheet == Sheet::Advert) {
            // A rewarded video is watched to its end (closed early it pays nothing); a splash
            // goes by itself (a tap could fall through to the game as it goes).
            canTap = screen.canClose && screen.advertType != "Splash" && (screen.advertType != "Video" || screen.finished);
            tapAt = VektaFramework::PluginSimulator::CloseButtonRect(w, h).center();
        } else if (screen.sheet == Sheet::Store) {
            // The demo player buys nothing.
            canTap = true;
            tapAt = VektaFramework::PluginSimulator::CancelButtonRect(w, h).center();
        } else {
            return false;
        }
        return true;
    };
}

void Enable(float thinkTime) {
    think = thinkTime;
    WatchPlugin();
    if (!enabled) {
        enabled = true;
        // The earlier callback is kept and called first, so other extras still run. The enabled
        // flag stops a second Enable from wrapping the callback again.
        auto previous = GameSceneExtras();
        GameSceneExtras() = [previous](GameField* f) {
            if (previous) previous(f);
            AddTo(f);
        };
    }
    if (GameField::inst) AddTo(GameField::inst.get());
}

bool Enabled() { return enabled; }

}  // namespace DemoMode
