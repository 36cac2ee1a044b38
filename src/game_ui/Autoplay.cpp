/*
 * Creates an AutoPlayer for the current game field at once and for later ones through the
 * GameSceneExtras hook, unless the world already has one.
 */
#include "game_ui/Autoplay.h"

#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game_ui/AutoPlayer.h"
#include "game_ui/GameScene.h"

namespace Autoplay {

namespace {
bool enabled = false;
float think = 0.25f;

void AddTo(GameField* f) {
    if (!f || engine::World::FindObjectOfType<AutoPlayer>()) return;
    auto* p = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    p->thinkTime = think;
}
}  // namespace

void Enable(float thinkTime) {
    think = thinkTime;
    if (!enabled) {
        enabled = true;
        // The earlier hook is kept and runs first; the enabled flag stops a second call from
        // wrapping it again.
        auto previous = GameSceneExtras();
        GameSceneExtras() = [previous](GameField* f) {
            if (previous) previous(f);
            AddTo(f);
        };
    }
    if (GameField::inst) AddTo(GameField::inst.get());
}

bool Enabled() { return enabled; }

}  // namespace Autoplay
