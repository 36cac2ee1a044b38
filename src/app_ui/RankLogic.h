#pragma once
// The rank screen's tab rules apart from its widgets: which tab is open, when a tab switch plays
// its click sound and reloads its list, and the placeholder rows (ranks 4 to 50).
#include <functional>
#include <string>

struct RankRow {
    std::string rank, playerName, score;
    bool operator==(const RankRow&) const = default;
};

class RankLogic {
public:
    static constexpr int kRowCount = 47;

    // "weekly", "top" or empty.
    std::string nowSelectTab;
    // Called when a tab opens: play its click sound (on a switch only), then show its page and
    // reload its list scrolled to the top.
    std::function<void(const std::string& tab)> playClick;
    std::function<void(const std::string& tab)> showPage;

    // Each time the screen is shown, before the weekly toggle is turned on: lands on the weekly
    // tab. `weeklyAlreadyOn`: the toggle is on already, so turning it on raises no change.
    void Shown(bool weeklyAlreadyOn);
    // A toggle changed.
    void OnTabSwitch(bool isSelect, const std::string& tab);

    // Row `i` (from 0) of either list.
    static RankRow Row(int i);
};
