#pragma once
// The rules of the small economy and rating popups over the player record, apart from their
// widgets: the free-diamond popup (builds without purchases), buying refreshes, the rating request
// and its reward. Each operation grants only in the success callback of its video or purchase.
#include <functional>
#include <string>

struct FreeDiamondRules {
    // "x<FreeDiamond>" of the popup's label.
    static std::string CountText();
    // Shows a rewarded video ("FreeDiamond"); when watched: the diamonds, the reward popup, then
    // `close` (the popup closes).
    static void OnReceiveClick(std::function<void()> close);
};

struct BuyItemRules {
    // The diamond price label.
    static std::string PriceText();
    // The video button shows while the game's video refreshes are not used up.
    static bool VideoButtonShown();
    // The line over the buttons: the refreshes allowed per game, or, at that limit, that what is
    // bought now is for the next game.
    static std::string NoteText();
    // Three refreshes for diamonds (at the game's limit too: they keep for later games); false
    // (and the shop opened by the record) when the diamonds do not suffice. `close` runs on
    // success.
    static bool OnDiamondClick(const std::function<void()>& close);
    // One refresh for a rewarded video ("AddRefresh"); `close` runs when it was watched.
    static void OnVideoClick(std::function<void()> close);
};

struct CommentRules {
    // Whether rating pays a reward (GameSetting.rewardRating; off for the store builds).
    static bool Rewarded();
    // "x<Evaluate>" of both rating popups.
    static std::string RewardText();
    // The rate button: the store page, analytics, the thank-you popup, the once-only flag and,
    // when the build rewards ratings, the refreshes; then `close`.
    static void OnRateClick(const std::function<void()>& close);
    // The thank-you popup was created.
    static void RewardShown();
};
