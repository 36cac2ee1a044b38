#pragma once
// The rank screen's rules apart from its widgets: which tab is open, when a tab switch plays its
// click sound and reloads its list, what each tab shows (the game server's ranking, waiting for
// it, or why there is none), and the upload of the player's scores to the two rankings.
//
// The weekly tab reads the server's ranking "week", the all-time tab "total", the day's tab
// "daily" (the day's board, by the server's date); each answer gives the first 50 places and the
// player's own place ("mine").
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class GameData;
namespace engine {
class DateTime;
}

struct RankRow {
    std::string rank, playerName, score;
    bool operator==(const RankRow&) const = default;
};

// One ranking as the screen has it.
struct RankBoard {
    enum class State { Loading, Ready, Offline };
    State state = State::Loading;
    // Every place the server sent, best first.
    std::vector<RankRow> rows;
    // The player's own place; `ranked` false: the player is not on this ranking (yet).
    RankRow mine;
    bool ranked = false;
};

class RankLogic {
public:
    static constexpr const char* kWeekRank = "week";
    static constexpr const char* kTotalRank = "total";
    static constexpr const char* kDailyRank = "daily";
    static constexpr int kListLength = 50;

    // "weekly", "top", "daily" or empty.
    std::string nowSelectTab;
    RankBoard weekly, top, daily;
    // Called when a tab opens: play its click sound (on a switch only), then show its page and
    // reload its list scrolled to the top.
    std::function<void(const std::string& tab)> playClick;
    std::function<void(const std::string& tab)> showPage;

    // Each time the screen is shown, before the weekly toggle is turned on: lands on the weekly
    // tab. `weeklyAlreadyOn`: the toggle is on already, so turning it on raises no change.
    void Shown(bool weeklyAlreadyOn);
    // A toggle changed.
    void OnTabSwitch(bool isSelect, const std::string& tab);

    // Asks the server for the three rankings; without a server connection every tab is offline at
    // once. Returns whether requests went out.
    bool Load();
    // A rank answer (or failure) for the ranking named `rankName`; others are ignored.
    void OnAnswer(const nlohmann::ordered_json& answer, const std::string& rankName);
    void OnFailed(const std::string& rankName);

    RankBoard& Board(const std::string& tab) { return tab == "top" ? top : tab == "daily" ? daily : weekly; }
    static std::string RankName(const std::string& tab) {
        return tab == "top" ? kTotalRank : tab == "daily" ? kDailyRank : kWeekRank;
    }
    // The tab of a ranking name; empty for a name no tab shows.
    static std::string TabOf(const std::string& rankName) {
        return rankName == kWeekRank ? "weekly" : rankName == kTotalRank ? "top" : rankName == kDailyRank ? "daily" : "";
    }

    // A finished (or running) game's score: the week's best follows it (a new week starts again
    // from it).
    static void RecordScore(GameData& data, int score, const engine::DateTime& now);
    // A game has ended with `score` and its run's text (empty: the game's run is not known, so it
    // cannot rank): the week's best follows it, and the bests it made (the week's, the all-time
    // one, the day's for a ranked game of the day's board) go to the server with its run, through
    // the queue (RunUploads). Returns the rankings queued.
    static nlohmann::ordered_json GameEnded(GameData& data, int score, const engine::DateTime& now, const std::string& run);
    // The Monday of the week `now` lies in, as stored in the record ("yyyy/MM/dd 00:00:00").
    static std::string WeekStart(const engine::DateTime& now);
};
