#pragma once
// Short tips of the shop and reward screens, shown through the game's tip popup. Tips are also
// recorded, so headless runs and tests can see what the player was told.
//
//   AppTips::ShowIndex(AppTips::kDailyTimesLimit);   // the translated "dailyTimesLimitTips"
//   AppTips::ShowText("Already Sold Out!", 2.5f);
//   AppTips::ShowTerm("purchaseCancelled");          // its translation
#include <functional>
#include <string>
#include <vector>

struct AppTips {
    // Entries of the tip popup's term list.
    static constexpr int kPropLimit = 0;        // "propLimitTips"
    static constexpr int kCdLimit = 1;          // "cdLimitTips"
    static constexpr int kDailyTimesLimit = 2;  // "dailyTimesLimitTips"

    // Tips go to appHooks.showTipIndex / showTipText (the game's tip popup once it is wired);
    // empty: only recorded.
    static void ShowIndex(int index);
    static void ShowText(const std::string& text, float seconds);
    // The translation of a localization term, for `seconds` (recorded as the term).
    static void ShowTerm(const std::string& term, float seconds = 2.5f);
    // The term of a tip index ("" when out of range).
    static std::string Term(int index);

    // Every tip asked for since the last Clear: the term for indexed tips, the text otherwise.
    static const std::vector<std::string>& History();
    static void Clear();
};
