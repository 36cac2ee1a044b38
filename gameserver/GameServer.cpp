#include "GameServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "Store.h"

namespace gameserver {

using Json = nlohmann::ordered_json;

namespace {

// Withdrawal tiers: the member name is the tier's id, which is its index ("degree").
struct Tier {
    const char* id;
    int cash, loginDayLimit, videoNumLimit, levelLimit;
};
constexpr Tier kTiers[] = {
    {"0", 30, 1, 0, 0},
    {"1", 100, 3, 10, 5},
    {"2", 500, 7, 30, 20},
};

// Weekly ranking rewards by place.
struct RankTier {
    int degree, startIndex, endIndex, cash;
    const char* title;
};
constexpr RankTier kWeekTiers[] = {
    {0, 1, 1, 1000, "第1名"},
    {1, 2, 3, 500, "第2-3名"},
    {2, 4, 10, 100, "第4-10名"},
};
constexpr const char* kWeekRank = "week";

std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json Ok() { return Json{{"ec", 0}}; }
Json Fail(const std::string& status) { return Json{{"ec", 1}, {"status", status}}; }

// Members of a request: typed reads that never throw.
std::optional<int> IntOf(const Json& req, const char* key) {
    auto it = req.find(key);
    if (it == req.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    return std::nullopt;
}

std::optional<std::string> TextOf(const Json& req, const char* key) {
    auto it = req.find(key);
    if (it == req.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A member holding the text of a JSON value ("info", "rankInfo").
std::optional<Json> EmbeddedJson(const Json& req, const char* key) {
    auto text = TextOf(req, key);
    if (!text) return std::nullopt;
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

Json NicknameJson(const std::optional<std::string>& n) { return n ? Json(*n) : Json(nullptr); }

}  // namespace

struct GameServer::Impl {
    Options options;
    std::unique_ptr<Store> store;
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::string error;

    mutable std::mutex mutex;  // store, scripts and the request log
    std::map<std::string, std::vector<ScriptedAnswer>> scripts;
    std::vector<ReceivedRequest> requests;

    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;

    void Log(const std::string& line) {
        if (!options.verbose) return;
        std::printf("%s %s\n", Store::Now().c_str(), line.c_str());
        std::fflush(stdout);
    }

    bool OpenStore() {
        if (store) return true;
        store = std::make_unique<Store>(options.dbPath);
        if (!store->ok()) {
            error = "cannot open " + options.dbPath + ": " + store->error();
            store.reset();
            return false;
        }
        return true;
    }

    void CountLogin(Player& p) {
        const std::string today = Store::Today();
        if (p.lastLoginDay == today) return;
        p.loginday += 1;
        p.continuousloginday = p.lastLoginDay == Store::Yesterday() ? p.continuousloginday + 1 : 1;
        p.lastLoginDay = today;
    }

    Json PlayerMember(const Player& p, const std::string& name) {
        if (name == "nickname") return NicknameJson(p.nickname);
        if (name == "avatarurl") return p.avatarurl;
        if (name == "totalcash") return p.totalcash;
        if (name == "videonum") return p.videonum;
        if (name == "loginday") return p.loginday;
        if (name == "continuousloginday") return p.continuousloginday;
        if (name == "totalpay") return p.totalpay;
        if (name == "maxlevel") return p.maxlevel;
        if (name == "openid") return p.openid;
        if (name == "withdrawalrecord") {
            Json cash = Json::array();
            for (size_t i = 0; i < std::size(kTiers); ++i) cash.push_back(i < p.withdrawn.size() ? p.withdrawn[i] : 0);
            return Json{{"cash", cash}};
        }
        return nullptr;
    }

    Json RankEntry(const RankRow& r) {
        return Json{{"playerid", r.playerid},
                    {"nickname", NicknameJson(r.nickname)},
                    {"avatarurl", r.avatarurl},
                    {"rankIndex", r.rankIndex},
                    {"value", r.value}};
    }

    // The answer to one request object of a known player (or a login).
    Json Answer(const std::string& action, const Json& req) {
        auto pid = IntOf(req, "playerid");
        if (!pid) return Fail("-1");
        if (action == "login") {
            std::optional<Player> p = *pid > 0 ? store->GetPlayer(*pid) : std::nullopt;
            if (!p) {
                const int id = store->CreatePlayer(TextOf(req, "packagename").value_or(""), TextOf(req, "channel").value_or(""),
                                                   IntOf(req, "version").value_or(0));
                if (!id) return Fail("-4");
                p = store->GetPlayer(id);
                if (!p) return Fail("-4");
                Log("login: new player " + std::to_string(id));
            } else {
                Log("login: player " + std::to_string(p->id) + " again");
            }
            CountLogin(*p);
            if (auto v = IntOf(req, "version")) p->version = *v;
            if (!store->SavePlayer(*p)) return Fail("-4");
            Json a = Ok();
            a["playerid"] = p->id;
            return a;
        }
        // Remote configuration needs no player.
        if (action == "getLate") {
            Json a = Ok();
            a["late"] = options.late;
            return a;
        }
        if (action == "getAdId") {
            Json a = Ok();
            a["adid"] = options.adid;
            a["realname"] = options.realname;
            return a;
        }
        if (action == "getGameConfig") {
            Json a = Ok();
            Json cfg = Json::parse(options.gameConfigJson, nullptr, false);
            a["gameConfig"] = cfg.is_object() ? cfg : Json::object();
            return a;
        }
        if (action == "getWithdrawConfig") {
            Json tiers = Json::object();
            for (const auto& t : kTiers)
                tiers[t.id] = Json{{"cash", t.cash},
                                   {"logindaylimit", t.loginDayLimit},
                                   {"videonumlimit", t.videoNumLimit},
                                   {"levellimit", t.levelLimit}};
            Json a = Ok();
            a["withdrawConfig"] = tiers;
            return a;
        }
        if (action == "getWeekRankWithdrawConfig") {
            Json list = Json::array();
            for (const auto& t : kWeekTiers)
                list.push_back(Json{{"degree", t.degree},
                                    {"startIndex", t.startIndex},
                                    {"endIndex", t.endIndex},
                                    {"cash", t.cash},
                                    {"title", t.title}});
            Json a = Ok();
            a["withdrawConfig"] = Json{{kWeekRank, list}};
            return a;
        }

        std::optional<Player> p = store->GetPlayer(*pid);
        if (!p) return Fail("-2");

        if (action == "bindWxOpenid") {
            auto openid = TextOf(req, "openid");
            if (!openid || openid->empty()) return Fail("-1");
            Json a = Ok();
            if (auto other = store->FindPlayerByOpenId(*openid, p->id)) {
                a["oldPlayerid"] = *other;  // this open id already has a player: use that one
                Log("bindWxOpenid: player " + std::to_string(p->id) + " -> existing " + std::to_string(*other));
                return a;
            }
            p->openid = *openid;
            if (!store->SavePlayer(*p)) return Fail("-4");
            return a;
        }
        if (action == "getPlayerData") {
            auto info = EmbeddedJson(req, "info");
            if (!info || !info->is_array()) return Fail("-1");
            Json data = Json::object();
            for (const auto& name : *info)
                if (name.is_string()) {
                    Json v = PlayerMember(*p, name.get<std::string>());
                    if (!v.is_null() || name == "nickname") data[name.get<std::string>()] = v;
                }
            Json a = Ok();
            a["data"] = data;
            return a;
        }
        if (action == "updatePlayerData") {
            if (auto ev = TextOf(req, "event")) {
                if (*ev != "videonum") return Fail("-1");
                p->videonum += 1;
                p->totalcash += options.videoCash;
            } else if (auto rank = EmbeddedJson(req, "rankInfo")) {
                if (!rank->is_object()) return Fail("-1");
                for (auto it = rank->begin(); it != rank->end(); ++it) {
                    if (!it->is_number_integer()) return Fail("-1");
                    const auto v = it->get<std::int64_t>();
                    if (v < INT32_MIN || v > INT32_MAX) return Fail("-1");
                    if (!store->SetRankValue(p->id, it.key(), static_cast<int>(v))) return Fail("-4");
                }
            } else if (auto info = EmbeddedJson(req, "info")) {
                if (!info->is_object()) return Fail("-1");
                // Only what the player may set; counters and cash are the server's.
                for (auto it = info->begin(); it != info->end(); ++it) {
                    if (it.key() == "nickname" && it->is_string())
                        p->nickname = it->get<std::string>();
                    else if (it.key() == "avatarurl" && it->is_string())
                        p->avatarurl = it->get<std::string>();
                    else if (it.key() == "maxlevel" && it->is_number_integer()) {
                        const auto v = it->get<std::int64_t>();
                        if (v > p->maxlevel && v <= INT32_MAX) p->maxlevel = static_cast<int>(v);
                    }
                }
            } else {
                return Fail("-1");
            }
            if (!store->SavePlayer(*p)) return Fail("-4");
            return Ok();
        }
        if (action == "withdraw") {
            auto openid = TextOf(req, "openid");
            auto degree = IntOf(req, "degree");
            auto type = TextOf(req, "type");
            if (!openid || !degree || !type || *type != "cash") return Fail("bad request");
            if (p->openid.empty() || *openid != p->openid) return Fail("openid does not match");
            if (*degree < 0 || *degree >= static_cast<int>(std::size(kTiers))) return Fail("bad request");
            const Tier& t = kTiers[*degree];
            const size_t d = static_cast<size_t>(*degree);
            if (d < p->withdrawn.size() && p->withdrawn[d] == 1) return Fail("-1");
            if (p->loginday < t.loginDayLimit) return Fail("-2");
            if (p->videonum < t.videoNumLimit) return Fail("-3");
            if (p->maxlevel < t.levelLimit) return Fail("-4");
            if (p->totalcash < t.cash) return Fail("-5");
            if (p->totalpay + t.cash > options.maxTotalPay) return Fail("-6");
            if (!store->Begin()) return Fail("-4");
            p->totalcash -= t.cash;
            p->totalpay += t.cash;
            if (p->withdrawn.size() <= d) p->withdrawn.resize(d + 1, 0);
            p->withdrawn[d] = 1;
            if (!store->SavePlayer(*p) || !store->AddWithdrawal(p->id, *degree, *type, t.cash, 1)) {
                store->Rollback();
                return Fail("-4");
            }
            store->Commit();
            Log("withdraw: player " + std::to_string(p->id) + " tier " + t.id);
            Json a = Ok();
            a["totalcash"] = p->totalcash;
            a["totalpay"] = p->totalpay;
            return a;
        }
        if (action == "withdrawRecord") {
            Json list = Json::array();
            for (const auto& w : store->Withdrawals(p->id))
                list.push_back(Json{{"orderid", w.orderid},
                                    {"status", w.status},
                                    {"type", w.type},
                                    {"cash", w.cash},
                                    {"degree", w.degree},
                                    {"insertTime", w.insertTime}});
            Json a = Ok();
            a["data"] = list;
            return a;
        }
        if (action == "rankGet") {
            auto rankName = TextOf(req, "rankName");
            if (!rankName) return Fail("-1");
            Json a = Ok();
            if (auto mine = store->RankOf(p->id, *rankName))
                a["mine"] = RankEntry(*mine);
            else
                a["mine"] = Json{{"playerid", p->id},
                                 {"nickname", NicknameJson(p->nickname)},
                                 {"avatarurl", p->avatarurl},
                                 {"rankIndex", 0},
                                 {"value", 0}};
            auto begin = IntOf(req, "beginIndex");
            auto length = IntOf(req, "length");
            if (begin && length) {
                Json list = Json::array();
                for (const auto& r : store->RankList(*rankName, *begin, std::min(*length, 200))) list.push_back(RankEntry(r));
                a["data"] = list;
            }
            return a;
        }
        if (action == "getWeekRankCanWithdrawData") {
            const std::string today = Store::Today();
            Json list = Json::array();
            for (const auto& r : store->RankRewards(p->id)) {
                if (r.claimed) continue;
                list.push_back(Json{{"rankName", r.rankName},
                                    {"rankIndex", r.rankIndex},
                                    {"rankValue", r.rankValue},
                                    {"cash", r.cash},
                                    {"recordDate", r.recordDate},
                                    {"validDay", r.validDay},
                                    {"isValid", today <= r.validDay ? 1 : 0}});
            }
            Json a = Ok();
            a["data"] = list;
            return a;
        }
        if (action == "weekRankWithdrawRecord") {
            Json list = Json::array();
            for (const auto& w : store->RankWithdrawals(p->id))
                list.push_back(Json{{"orderid", w.orderid},
                                    {"status", w.status},
                                    {"rankName", w.rankName},
                                    {"rankIndex", w.rankIndex},
                                    {"cash", w.cash},
                                    {"recordDate", w.recordDate},
                                    {"insertTime", w.insertTime}});
            Json a = Ok();
            a["data"] = list;
            return a;
        }
        if (action == "weekRankWithdraw") {
            auto openid = TextOf(req, "openid");
            auto rankName = TextOf(req, "rankName");
            auto rankIndex = IntOf(req, "rankIndex");
            auto recordDate = TextOf(req, "recordDate");
            if (!openid || !rankName || !rankIndex || !recordDate) return Fail("-1");
            if (p->openid.empty() || *openid != p->openid) return Fail("-3");
            if (*rankName != kWeekRank) return Fail("-5");
            auto reward = store->FindRankReward(p->id, *rankName, *recordDate);
            if (!reward || reward->rankIndex != *rankIndex) return Fail("-8");
            if (reward->claimed) return Fail("-6");
            if (Store::Today() > reward->validDay) return Fail("-7");
            if (!store->Begin()) return Fail("-4");
            p->totalpay += reward->cash;
            RankWithdrawRow row{0, 1, reward->rankName, reward->rankIndex, reward->cash, reward->recordDate, ""};
            if (!store->MarkRankRewardClaimed(reward->id) || !store->SavePlayer(*p) || !store->AddRankWithdrawal(p->id, row)) {
                store->Rollback();
                return Fail("-4");
            }
            store->Commit();
            Json a = Ok();
            a["totalpay"] = p->totalpay;
            return a;
        }
        return Fail("unknown action");
    }

    std::string HandleBody(const std::string& body) {
        Json req = Json::parse(body, nullptr, false);
        if (req.is_discarded() || !req.is_object()) return Compact(Fail("-1"));
        auto action = TextOf(req, "action");
        if (!action) return Compact(Fail("-1"));
        std::lock_guard lock(mutex);
        if (!OpenStore()) return Compact(Fail("-4"));
        Json a = Answer(*action, req);
        Log(*action + " playerid=" + std::to_string(IntOf(req, "playerid").value_or(0)) + " -> ec " +
            Compact(a.value("ec", Json(0))) + (a.contains("status") ? " status " + Compact(a["status"]) : ""));
        return Compact(a);
    }

    void Serve(const httplib::Request& hreq, httplib::Response& hres) {
        ReceivedRequest rec;
        rec.body = hreq.body;
        rec.contentType = hreq.get_header_value("Content-Type");
        for (const auto& [k, v] : hreq.headers) rec.headers.emplace_back(k, v);
        Json req = Json::parse(hreq.body, nullptr, false);
        if (!req.is_discarded() && req.is_object())
            if (auto a = TextOf(req, "action")) rec.action = *a;
        std::optional<ScriptedAnswer> scripted;
        {
            std::lock_guard lock(mutex);
            requests.push_back(rec);
            auto it = scripts.find(rec.action);
            if (it != scripts.end() && !it->second.empty()) {
                scripted = it->second.front();
                if (it->second.front().times > 0 && --it->second.front().times == 0) it->second.erase(it->second.begin());
            }
        }
        if (scripted) {
            if (scripted->delayMs > 0) {
                std::unique_lock lock(stopMutex);
                stopCv.wait_for(lock, std::chrono::milliseconds(scripted->delayMs), [&] { return stopping; });
            }
            hres.status = scripted->httpStatus;
            hres.set_content(scripted->body, "application/json;charset=utf-8");
            Log(rec.action + " -> scripted answer");
            return;
        }
        hres.set_content(HandleBody(hreq.body), "application/json;charset=utf-8");
    }
};

GameServer::GameServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    auto serve = [this](const httplib::Request& req, httplib::Response& res) { impl_->Serve(req, res); };
    impl_->http.Post(impl_->options.path, serve);
    if (impl_->options.path != "/") impl_->http.Post("/", serve);
    impl_->http.set_payload_max_length(256 * 1024);
    impl_->http.set_keep_alive_max_count(1);
}

GameServer::~GameServer() { Stop(); }

int GameServer::Start() {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->OpenStore()) return 0;
    }
    if (impl_->options.port == 0) {
        impl_->port = impl_->http.bind_to_any_port(impl_->options.host);
        if (impl_->port <= 0) impl_->port = 0;
    } else {
        impl_->port = impl_->http.bind_to_port(impl_->options.host, impl_->options.port) ? impl_->options.port : 0;
    }
    if (!impl_->port) {
        impl_->error = "cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port);
        return 0;
    }
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
    // Stop() only ends a loop that has begun, so wait for it before handing out the port.
    for (int i = 0; i < 5000 && !impl_->http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return impl_->port;
}

bool GameServer::Run() {
    if (!Start()) return false;
    impl_->thread.join();
    return true;
}

void GameServer::Stop() {
    {
        std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = true;
    }
    impl_->stopCv.notify_all();
    impl_->http.stop();
    if (impl_->thread.joinable() && impl_->thread.get_id() != std::this_thread::get_id()) impl_->thread.join();
}

int GameServer::port() const { return impl_->port; }
std::string GameServer::Url() const {
    return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + impl_->options.path;
}
const std::string& GameServer::error() const { return impl_->error; }

void GameServer::Script(const std::string& action, ScriptedAnswer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[action].push_back(std::move(answer));
}

void GameServer::ClearScripts() {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts.clear();
}

std::vector<ReceivedRequest> GameServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void GameServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

std::string GameServer::Handle(const std::string& body) { return impl_->HandleBody(body); }

int GameServer::PlayerCount() {
    std::lock_guard lock(impl_->mutex);
    return impl_->OpenStore() ? impl_->store->PlayerCount() : 0;
}

void GameServer::SetRankValue(int playerid, const std::string& rankName, int value) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->OpenStore()) impl_->store->SetRankValue(playerid, rankName, value);
}

void GameServer::AddRankReward(int playerid, const std::string& rankName, int rankIndex, int rankValue, int cash,
                               const std::string& recordDate, const std::string& validDay) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->OpenStore()) return;
    RankReward r;
    r.playerid = playerid;
    r.rankName = rankName;
    r.rankIndex = rankIndex;
    r.rankValue = rankValue;
    r.cash = cash;
    r.recordDate = recordDate;
    r.validDay = validDay;
    impl_->store->AddRankReward(r);
}

void GameServer::SetOpenId(int playerid, const std::string& openid) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->OpenStore()) return;
    if (auto p = impl_->store->GetPlayer(playerid)) {
        p->openid = openid;
        impl_->store->SavePlayer(*p);
    }
}

std::optional<std::string> GameServer::PlayerJson(int playerid) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->OpenStore()) return std::nullopt;
    auto p = impl_->store->GetPlayer(playerid);
    if (!p) return std::nullopt;
    Json j = Json::object();
    j["playerid"] = p->id;
    for (const char* m : {"nickname", "avatarurl", "totalcash", "videonum", "loginday", "continuousloginday", "totalpay",
                          "withdrawalrecord", "maxlevel", "openid"})
        j[m] = impl_->PlayerMember(*p, m);
    return Compact(j);
}

}  // namespace gameserver
