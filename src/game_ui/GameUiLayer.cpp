/*
 * Sets up the game screens' layer once per process: the board layer first, then the templates of
 * pieces, effects, tips, tutorial and popups under their names, and the game scene last.
 */
#include "game_ui/GameUiLayer.h"

#include "board/BoardLayer.h"
#include "engine/Prefabs.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/BlockScoreCount.h"
#include "game_ui/BurstEffect.h"
#include "game_ui/ClickEffect.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameScene.h"
#include "game_ui/GuideAnimationPopup.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/Tips.h"
#include "game_ui/Tutorials.h"

void GameUiLayer::Register() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a nested call returns at once; nothing here clears it, so
    // later calls do nothing.
    registered = true;
    BoardLayer::Register();
    // Only the builder's address is handed over here; the template is not built by this line.
    engine::Prefabs::Register(BlockGroup::kTemplate, &BlockGroup::BuildTemplate);
    BurstEffect::RegisterTemplates();
    engine::Prefabs::RegisterUI("BlockScoreCount", &BlockScoreCount::BuildTemplate);
    engine::Prefabs::RegisterUI("ClickEffect", &ClickEffect::BuildTemplate);
    engine::Prefabs::RegisterUI("Tips", &Tips::BuildTemplate);
    engine::Prefabs::RegisterUI(Tutorials::kTemplate, &Tutorials::BuildTemplate);
    engine::Prefabs::RegisterUI("RevivalPopup", &RevivalPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("GameOverPopup", &GameOverPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("GuideAnimationPopup", &GuideAnimationPopup::BuildTemplate);
    RegisterGameScene();
}
