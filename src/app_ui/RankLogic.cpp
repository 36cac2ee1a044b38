/*
 * Keeps the state of the three rankings and decides which finished games are uploaded. Load resets
 * the boards and sends the requests; OnAnswer or OnFailed later replaces the one board that the
 * ranking name points to. Tab changes reach the screen through the playClick and showPage
 * callbacks. GameEnded updates the week's best in the record, then queues the rankings the score
 * qualifies for together with the run.
 */
#include "app_ui/RankLogic.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app_ui/RunUploads.h"
#include "board/runs/RunRecord.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "record/GameData.h"
#include "server/GxDataHelper.h"
#include "server/GxHttpRequest.h"

void RankLogic::Shown(bool weeklyAlreadyOn) {
    // Forgetting the tab lets the weekly toggle's next on event count as a switch, even if weekly
    // was open before.
    nowSelectTab.clear();
    if (weeklyAlreadyOn && showPage) showPage("weekly");
}

void RankLogic::OnTabSwitch(bool isSelect, const std::string& tab) {
    // Also drops the off event of the tab being left, when that comes before the new tab's on
    // event.
    if (tab == nowSelectTab) return;
    nowSelectTab = tab;
    if (!isSelect) return;
    if (tab != "weekly" && tab != "top" && tab != "daily") return;
    if (playClick) playClick(tab);
    if (showPage) showPage(tab);
}

bool RankLogic::Load() {
    weekly = RankBoard{};
    top = RankBoard{};
    daily = RankBoard{};
    if (!Gxtech::GxHttpRequest::helper) {
        weekly.state = top.state = daily.state = RankBoard::State::Offline;
        return false;
    }
    Gxtech::GxHttpRequest::RequestRankData(kWeekRank, false);
    Gxtech::GxHttpRequest::RequestRankData(kTotalRank, false);
    Gxtech::GxHttpRequest::RequestRankData(kDailyRank, false);
    return true;
}

void RankLogic::OnAnswer(const nlohmann::ordered_json& answer, const std::string& rankName) {
    const std::string tab = TabOf(rankName);
    if (tab.empty()) return;
    RankBoard& b = Board(tab);
    b = RankBoard{};
    b.state = RankBoard::State::Ready;
    std::vector<Gxtech::GxRankData> places = Gxtech::GxDataHelper::MakeRankDatas(answer);
    // Best first, whatever order the answer had; places without a rank go last.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& c) {
        return (a.index > 0 ? a.index : INT32_MAX) < (c.index > 0 ? c.index : INT32_MAX);
    });
    for (const auto& p : places) {
        // Ranks 3, 0, 1 come out of the sort as 1, 3, 0, and the 0 is dropped here.
        if (p.index <= 0) continue;
        b.rows.push_back({std::to_string(p.index), p.nickName, std::to_string(p.value)});
    }
    const Gxtech::GxRankData mine = Gxtech::GxDataHelper::MakeMyRankData(answer);
    b.ranked = mine.index > 0;
    b.mine = {b.ranked ? std::to_string(mine.index) : std::string(), mine.nickName, std::to_string(mine.value)};
}

void RankLogic::OnFailed(const std::string& rankName) {
    const std::string tab = TabOf(rankName);
    if (tab.empty()) return;
    RankBoard& b = Board(tab);
    b = RankBoard{};
    b.state = RankBoard::State::Offline;
}

std::string RankLogic::WeekStart(const engine::DateTime& now) {
    const int day = static_cast<int>(now.DayOfWeek());  // Sunday 0
    // Days back to Monday: Monday (1) gives 0, Wednesday (3) gives 2 and Sunday (0) gives 6.
    const int sinceMonday = (day + 6) % 7;
    return now.Date().AddDays(-sinceMonday).ToString();
}

void RankLogic::RecordScore(GameData& data, int score, const engine::DateTime& now) {
    const std::string week = WeekStart(now);
    if (data.weekBestStart != week) {
        data.weekBestStart = week;
        data.weekBestScore = 0;
    }
    data.weekBestScore = std::max(data.weekBestScore, std::max(0, score));
}

nlohmann::ordered_json RankLogic::GameEnded(GameData& data, int score, const engine::DateTime& now, const std::string& run) {
    const std::string week = WeekStart(now);
    // Read before RecordScore overwrites it; a best from another week counts as 0.
    const int weekBefore = data.weekBestStart == week ? data.weekBestScore : 0;
    RecordScore(data, score, now);
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    // No score: nothing to put on a ranking (a zero would list the player at the bottom).
    if (score <= 0 || run.empty()) return info;
    std::string error;
    const auto record = runs::RunRecord::Decode(run, error);
    if (!record) {
        engine::Log::Warning("ranking: the finished game's run cannot be read (" + error + "); it is not sent");
        return info;
    }
    if (record->IsDaily() && !(record->flags & runs::RunRecord::kUnranked)) info[kDailyRank] = score;
    // Only a real improvement goes up: against a week's best of 500, a 500 is not sent and a 501
    // is.
    if (score > weekBefore) info[kWeekRank] = score;
    // An equal score passes, so a new best is found whether or not bestScore already includes this
    // game.
    if (score >= data.bestScore) info[kTotalRank] = score;
    if (info.empty()) return info;
    RunUploads::Queue(data, info, run, week);
    RunUploads::Flush(data, week);
    return info;
}
