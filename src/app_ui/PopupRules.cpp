/*
 * Holds what the buttons of the reward, refresh and rating popups do to the player record. Prices,
 * amounts and limits are read from GameSetting at each use, and changes go to the record directly
 * or through EconomyLinks. A popup's close callback runs last and may be empty.
 */
#include "app_ui/PopupRules.h"

#include "app_ui/AppHooks.h"
#include "app_ui/AppTips.h"
#include "app_ui/EconomyLinks.h"
#include "game_ui/Lang.h"
#include "platform/AdManager.h"
#include "platform/PlatformManager.h"
#include "platform/TrackHelper.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"

namespace {
GameData& RulesData() { return *GameDataManager::Instance()->data; }
}  // namespace

std::string FreeDiamondRules::CountText() { return TimesText(GameSetting::Instance()->FreeDiamond); }

void FreeDiamondRules::OnReceiveClick(std::function<void()> close) {
    // The callback owns close, as it may run long after this click has returned.
    VektaFramework::AdManager::Instance()->ShowVideo("FreeDiamond", [close = std::move(close)] {
        // Read once, so the grant, the analytics and the reward popup use the same amount.
        const int n = GameSetting::Instance()->FreeDiamond;
        TrackHelper::TotalVideo(1);
        RulesData().AddDiamonds(n);
        TrackHelper::DiamondChange(n, "add", "free_diamond");
        EconomyLinks::ShowReward({{"diamond", TimesText(n)}});
        if (close) close();
    });
}

std::string BuyItemRules::PriceText() { return std::to_string(GameSetting::Instance()->RefreshDiamond); }

// With a limit of 3, the button shows after 2 refreshes and is gone after the third.
bool BuyItemRules::VideoButtonShown() { return RulesData().nowRefreshTimes < GameSetting::Instance()->useRefreshTimes; }

std::string BuyItemRules::NoteText() {
    const int limit = GameSetting::Instance()->useRefreshTimes;
    std::string text = GameLang::Translate(VideoButtonShown() ? "refreshPerGame" : "refreshNextGame");
    // Only the first {0} is replaced; a translation without it is shown as it stands.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(limit));
    return text;
}

bool BuyItemRules::OnDiamondClick(const std::function<void()>& close) {
    // Also at the game's limit: the refreshes keep for the next game, as the popup says.
    const int price = GameSetting::Instance()->RefreshDiamond;
    // Paying comes first: without enough diamonds nothing is granted or reported, and close is not
    // called.
    if (!RulesData().PurchasingDiamond(price)) return false;
    TrackHelper::DiamondChange(price, "consume", "refresh");
    EconomyLinks::AddRefreshTime(3);
    if (close) close();
    return true;
}

void BuyItemRules::OnVideoClick(std::function<void()> close) {
    VektaFramework::AdManager::Instance()->ShowVideo("AddRefresh", [close = std::move(close)] {
        EconomyLinks::AddRefreshTime(1);
        if (close) close();
    });
}

bool CommentRules::Rewarded() { return GameSetting::Instance()->rewardRating; }

std::string CommentRules::RewardText() { return TimesText(GameSetting::Instance()->Evaluate); }

void CommentRules::OnRateClick(const std::function<void()>& close) {
    VektaFramework::PlatformManager::Instance()->GoGameComment();
    TrackHelper::Comment();
    if (appHooks.showCommentReward) appHooks.showCommentReward();
    GameData& d = RulesData();
    const int reward = GameSetting::Instance()->Evaluate;
    // Rated once: the request never comes back and pays (where the build rewards ratings at all)
    // only this once.
    if (!d.isEvaluate) {
        // Set even where ratings pay nothing, so a later change of that setting does not pay for
        // an old rating.
        d.isEvaluate = true;
        if (Rewarded()) {
            d.AddRefreshTimes(reward);
            TrackHelper::PropRefresh("Ad", reward);
        }
    }
    if (close) close();
}

void CommentRules::RewardShown() { TrackHelper::CommentReward(); }
