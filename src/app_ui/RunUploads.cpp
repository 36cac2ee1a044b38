/*
 * Keeps finished games queued in the player record until the server has settled them. Queue strips
 * values that a newer game replaces and bounds the list; Flush drops outdated weekly values and
 * sends the rest. The set of runs on their way, shared by both, stops a second upload of the same
 * run, and the answer callbacks clear the mark and remove settled entries. Wire ties Flush to
 * login.
 */
#include "app_ui/RunUploads.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "app_ui/RankLogic.h"
#include "board/runs/RunVerdict.h"
#include "engine/Log.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponseEvent.h"
#include "services/time/TimeManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Runs whose upload is on its way (by run text: one entry per finished game).
std::set<std::string>& InFlightRuns() {
    static std::set<std::string> runs;
    return runs;
}

// Unreadable text or a non-object becomes an empty object, which the callers treat as an entry
// with nothing left to send.
Json Parsed(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    return j.is_object() ? j : Json::object();
}

// Matches by run text in the manager's record at the time of the answer, since positions in the
// list may have shifted by then.
void Remove(const std::string& run) {
    auto& list = GameDataManager::Instance()->data->pendingRuns;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const PendingRun& p) { return p.run == run; }), list.end());
}

}  // namespace

void RunUploads::Queue(GameData& data, const Json& rankInfo, const std::string& run, const std::string& week) {
    if (!rankInfo.is_object() || rankInfo.empty() || run.empty()) return;
    auto& list = data.pendingRuns;
    // A newer best of a ranking takes the older one's place.
    for (auto& p : list) {
        // Values are not compared; the newer one simply wins. With {"total": 90, "week": 40}
        // queued, a new "week" for the same week leaves {"total": 90}, and a later "total" empties
        // the entry.
        Json older = Parsed(p.rankInfo);
        if (rankInfo.contains("total")) older.erase("total");
        if (rankInfo.contains("week") && p.week == week) older.erase("week");
        p.rankInfo = older.dump();
    }
    // An emptied entry whose upload is on its way stays for now; if that upload fails, the next
    // Queue or Flush drops it.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const PendingRun& p) { return Parsed(p.rankInfo).empty() && !InFlightRuns().count(p.run); }),
               list.end());
    list.push_back({rankInfo.dump(), run, week});
    while (list.size() > GameData::kMaxPendingRuns) {
        engine::Log::Warning("ranking: more than " + std::to_string(GameData::kMaxPendingRuns) +
                             " finished games wait for the server; the oldest one is not sent");
        list.erase(list.begin());
    }
}

bool RunUploads::WorthRetrying(const std::string& errMsg) { return errMsg != "-1" && !runs::RunVerdict::IsRunVerdict(errMsg); }

int RunUploads::InFlight() { return static_cast<int>(InFlightRuns().size()); }

// Without a server helper this returns before touching the queue, so even outdated weekly values
// stay until a later call.
void RunUploads::Flush(GameData& data, const std::string& thisWeek) {
    if (!Gxtech::GxHttpRequest::helper) return;
    auto& list = data.pendingRuns;
    // A week's value is worth nothing once its week is over.
    for (auto& p : list) {
        Json info = Parsed(p.rankInfo);
        if (info.contains("week") && p.week != thisWeek) {
            info.erase("week");
            p.rankInfo = info.dump();
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const PendingRun& p) { return Parsed(p.rankInfo).empty() && !InFlightRuns().count(p.run); }),
               list.end());
    for (const auto& p : list) {
        if (InFlightRuns().count(p.run)) continue;
        // Marked before the request goes out, so another Flush before the answer skips this run.
        InFlightRuns().insert(p.run);
        const std::string run = p.run;
        Gxtech::GxHttpRequest::RequestUploadRun(
            Parsed(p.rankInfo), run,
            [run](const Json&) {
                InFlightRuns().erase(run);
                Remove(run);
            },
            [run](const std::string& errMsg) {
                InFlightRuns().erase(run);
                // The entry stays queued and is no longer marked, so the next Flush sends it
                // again.
                if (WorthRetrying(errMsg)) return;
                engine::Log::Warning("ranking: the server did not rank a finished game (status " + errMsg + ")");
                Remove(run);
            });
    }
}

namespace {
void FlushAfterLogin(std::int32_t) {
    RunUploads::Flush(*GameDataManager::Instance()->data, RankLogic::WeekStart(VektaFramework::TimeManager::Now()));
}
}  // namespace

// Removing the listener before adding it keeps a single subscription however often this is called.
// Clearing the marks lets runs whose answers will not arrive be sent again.
void RunUploads::Wire() {
    InFlightRuns().clear();
    Gxtech::GxHttpResponseEvent::onLoginSuccess -= &FlushAfterLogin;
    Gxtech::GxHttpResponseEvent::onLoginSuccess += &FlushAfterLogin;
}
