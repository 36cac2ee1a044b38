/*
 * Builds the JSON properties of the game's analytics events and user properties and hands them to
 * TrackManager, which makes the text its helper sends. Events with properties go through
 * TrackEvent, events without them go straight to TrackManager::Track, and user properties go
 * through Set or Add as an object with one member. The component's own state is _startTime, the
 * engine time at which the current foreground period began: OnStart and a resume set it, and a
 * pause or a quit turns it into an app_end event.
 */
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/NumberText.h"
#include "engine/Time.h"
#include "platform/TrackHelper.h"
#include "platform/TrackManager.h"

using nlohmann::ordered_json;
using VektaFramework::TrackManager;

namespace {

// A float price as the JSON number a reader expects (0.99, not 0.9900000095367432).
ordered_json Price(float v) {
    // JSON has no number for NaN or infinity, so those are sent as 0.
    if (!std::isfinite(v)) return 0;
    double d = 0;
    // Going through the float's shortest text drops the digits a plain cast would add: 0.1f is
    // written as 0.1 and read back as the double 0.1, not 0.10000000149011612. The plain cast
    // remains for text that does not parse.
    if (!engine::ParseNumber(engine::ShortestText(v), d)) return static_cast<double>(v);
    return d;
}

void TrackEvent(const char* name, const ordered_json& props) { TrackManager::Instance()->Track(name, props); }

template <class V>
void Set(const char* key, V value) {
    ordered_json o = ordered_json::object();
    o[key] = value;
    TrackManager::Instance()->UserSet(o);
}

// The value is an increase, not a total: two calls with 1 raise the property by 2, where Set would
// leave it at 1.
template <class V>
void Add(const char* key, V value) {
    ordered_json o = ordered_json::object();
    o[key] = value;
    TrackManager::Instance()->UserAdd(o);
}

// ordered_json writes members in the order they are added, so ad_type comes before what a caller
// adds later.
ordered_json AdProps(const std::string& ad_type) {
    ordered_json o = ordered_json::object();
    o["ad_type"] = ad_type;
    return o;
}

}  // namespace

// This is the global TrackHelper, not VektaFramework::TrackHelper, which calls the Android class.
// Only TrackManager and not the whole namespace is brought in above, since otherwise the name
// would be ambiguous here.
void TrackHelper::Initialize() { Instance(); }

void TrackHelper::Guide(std::int32_t guide_step) {
    ordered_json o = ordered_json::object();
    o["guide_step"] = guide_step;
    TrackEvent("guide", o);
}

// The overload without properties sends ["game_start"], with no empty object after the name.
void TrackHelper::GameStart() { TrackManager::Instance()->Track("game_start"); }

void TrackHelper::GameOver(std::int32_t duration, std::int32_t score, std::int32_t combo, std::int32_t max_crush,
                           const std::string& grade, std::int32_t use_refresh, std::int32_t use_colour, std::int32_t step,
                           bool is_revival) {
    ordered_json o = ordered_json::object();
    o["duration"] = duration;
    o["score"] = score;
    o["combo"] = combo;
    o["max_crush"] = max_crush;
    o["grade"] = grade;
    o["use_refresh"] = use_refresh;
    o["use_colour"] = use_colour;
    o["step"] = step;
    o["is_revival"] = is_revival;
    TrackEvent("game_over", o);
}

void TrackHelper::Comment() { TrackManager::Instance()->Track("comment"); }
void TrackHelper::CommentReward() { TrackManager::Instance()->Track("comment_reward"); }

void TrackHelper::DiamondChange(std::int32_t change_num, const std::string& add_or_consume, const std::string& situation) {
    ordered_json o = ordered_json::object();
    o["change_num"] = change_num;
    o["add_or_consume"] = add_or_consume;
    o["situation"] = situation;
    TrackEvent("diamond_change", o);
}

void TrackHelper::Buy(float amount, const std::string& item, bool is_double) {
    ordered_json o = ordered_json::object();
    o["amount"] = Price(amount);
    o["item"] = item;
    o["is_double"] = is_double;
    TrackEvent("buy", o);
}

void TrackHelper::ShopTrigger() { TrackManager::Instance()->Track("shop_trigger"); }

void TrackHelper::PropRefresh(const std::string& situation, std::int32_t count) {
    ordered_json o = ordered_json::object();
    o["situation"] = situation;
    o["count"] = count;
    TrackEvent("prop_refresh", o);
}

void TrackHelper::AdShow(const std::string& ad_type, const std::string& ad_situation) {
    ordered_json o = AdProps(ad_type);
    o["ad_situation"] = ad_situation;
    TrackEvent("ad_show", o);
}

void TrackHelper::AdShowEnd(const std::string& ad_type, const std::string& ad_situation) {
    ordered_json o = AdProps(ad_type);
    o["ad_situation"] = ad_situation;
    TrackEvent("ad_show_end", o);
}

void TrackHelper::AdClose(const std::string& ad_type) { TrackEvent("ad_close", AdProps(ad_type)); }
void TrackHelper::AdClick(const std::string& ad_type) { TrackEvent("ad_click", AdProps(ad_type)); }
void TrackHelper::AdLoadStart(const std::string& ad_type) { TrackEvent("ad_load_start", AdProps(ad_type)); }
void TrackHelper::AdLoadSuccess(const std::string& ad_type) { TrackEvent("ad_load_success", AdProps(ad_type)); }
void TrackHelper::AdLoadFail(const std::string& ad_type) { TrackEvent("ad_load_fail", AdProps(ad_type)); }

void TrackHelper::AppEnd(std::int32_t duration) {
    ordered_json o = ordered_json::object();
    o["duration"] = duration;
    TrackEvent("app_end", o);
}

void TrackHelper::TotalGames(std::int32_t v) { Set("total_games", v); }
void TrackHelper::Record(std::int32_t v) { Set("record", v); }
// total_video, diamond_total and pay go through Add, so the caller passes the increase; the other
// properties here, total_games among them, are overwritten with the value given.
void TrackHelper::TotalVideo(std::int32_t v) { Add("total_video", v); }
void TrackHelper::Diamond(std::int32_t v) { Set("diamond", v); }
void TrackHelper::DiamondTotal(std::int32_t v) { Add("diamond_total", v); }
void TrackHelper::IsRemoveAd(bool v) { Set("is_removeAd", v); }
void TrackHelper::Pay(float v) { Add("pay", Price(v)); }
void TrackHelper::GtLatestTime(const std::string& v) { Set("gt_latest_time", v); }
void TrackHelper::GtFirstTime(const std::string& v) { Set("gt_first_time", v); }
void TrackHelper::Channel(const std::string& v) { Set("channel", v); }
void TrackHelper::ReportActivate(bool v) { Set("report_activate", v); }
void TrackHelper::ReportRetention(bool v) { Set("report_retention", v); }
void TrackHelper::InitialVersion(const std::string& v) { Set("initial_version", v); }
void TrackHelper::CurrentVersion(const std::string& v) { Set("current_version", v); }
void TrackHelper::CampaignId(const std::string& v) { Set("campaign_id", v); }
void TrackHelper::CampaignName(const std::string& v) { Set("campaign_name", v); }
void TrackHelper::AID(const std::string& v) { Set("AID", v); }
void TrackHelper::AIDName(const std::string& v) { Set("AID_name", v); }

void TrackHelper::OnStart() { _startTime = engine::Time::time(); }

void TrackHelper::ReportPeriodEnd() {
    const double seconds = static_cast<double>(engine::Time::time()) - static_cast<double>(_startTime);
    // Whole seconds, cut and not rounded: a start at 10.0 and an end at 75.9 report 65. A zero or
    // negative difference reports 0.
    AppEnd(seconds > 0 ? static_cast<std::int32_t>(seconds) : 0);
}

// A resume moves the start to now, so time between pause and resume is not counted: start at 0,
// pause at 40, resume at 100 and pause at 130 report 40 and then 30.
void TrackHelper::OnApplicationPause(bool paused) {
    if (paused)
        ReportPeriodEnd();
    else
        _startTime = engine::Time::time();
}

void TrackHelper::OnApplicationQuit() { ReportPeriodEnd(); }
