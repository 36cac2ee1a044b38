/*
 * Fills the engine's by-name registries with this layer's settings type, popup and item builders
 * and login scene, after the game UI layer has registered its own. It then joins the app screens
 * and the run uploads to the running game, once directly and again through the world's reset
 * callbacks. The registrations are made once per process, while those two joins are repeated.
 */
#include "app_ui/AppUiLayer.h"

#include "app_ui/AccessPopup.h"
#include "app_ui/AppScreens.h"
#include "app_ui/DailyPopup.h"
#include "app_ui/Launcher.h"
#include "app_ui/RankUI.h"
#include "app_ui/RewardPopup.h"
#include "app_ui/RunUploads.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/ShopData.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "engine/Prefabs.h"
#include "engine/ScriptableObject.h"
#include "engine/World.h"
#include "game_ui/GameUiLayer.h"

void AppUiLayer::Register() {
    // The flag is set before the work starts and is not cleared by a world reset, so a second call
    // returns at once and the two reset callbacks below are not handed over twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameUiLayer::Register();
    engine::ScriptableObject::RegisterType<ShopData>("ShopData");
    engine::Prefabs::RegisterUI(ShopPopup::kTemplate, &ShopPopup::BuildTemplate);
    engine::Prefabs::RegisterUI(ShopPopup::kItemTemplate, &ShopPopup::BuildItem);
    engine::Prefabs::RegisterUI(RewardPopup::kTemplate, &RewardPopup::BuildTemplate);
    engine::Prefabs::RegisterUI(RewardPopup::kItemTemplate, &RewardPopup::BuildItem);
    engine::Prefabs::RegisterUI("SettingPopup", &SettingPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("AccessPopup", &AccessPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("RankUI", &RankUI::BuildTemplate);
    engine::Prefabs::RegisterUI("playerInfoItem", &playerInfoItem::BuildTemplate);
    engine::Prefabs::RegisterUI("FreeDiamondPopup", &FreeDiamondPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("BuyItemPopup", &BuyItemPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("CommentPopup", &CommentPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("CommentRewardPopup", &CommentRewardPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("DeleteUserDataPopup", &DeleteUserDataPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("RestartConfirmPopup", &RestartConfirmPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("DailyPopup", &DailyPopup::BuildTemplate);
    engine::Prefabs::RegisterUI("QuitConfirmPopup", &QuitConfirmPopup::BuildTemplate);
    RegisterLoginScene();
    // The app screens join each game scene that loads; a world reset forgets the scene's
    // listeners, so they join again.
    AppScreens::Subscribe();
    engine::World::OnReset(&AppScreens::Subscribe);
    // Finished games' bests go to the server at every login.
    RunUploads::Wire();
    // The callback serves resets only, so the direct call above covers the time before the first
    // one.
    engine::World::OnReset(&RunUploads::Wire);
}
