#include "GameServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "Http.h"
#include "Pool.h"
#include "Runs.h"
#include "Schema.h"
#include "Store.h"
#include "Token.h"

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

// A request without the player's valid session token, where one is needed.
constexpr const char* kUnauthorised = "-401";
constexpr size_t kMaxTokenLength = 256;
// A client over its address's request rate.
constexpr const char* kRateLimited = "-429";
constexpr size_t kMaxRankName = 64;
// Rank lists reach this far down (a page starting further down is empty).
constexpr int kMaxRankPlace = 100000;

// The actions that read or change a player (the others are remote configuration).
const std::set<std::string> kPlayerActions = {"login",
                                              "bindWxOpenid",
                                              "getPlayerData",
                                              "updatePlayerData",
                                              "withdraw",
                                              "withdrawRecord",
                                              "rankGet",
                                              "getWeekRankCanWithdrawData",
                                              "weekRankWithdrawRecord",
                                              "weekRankWithdraw",
                                              "dailyGet",
                                              "dailyStart",
                                              "runGet"};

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
    std::unique_ptr<db::Pool> pool;
    std::unique_ptr<HttpServer> http;
    int port = 0;
    std::string error;

    mutable std::mutex scriptMutex;  // scripts and the request log (tests)
    std::map<std::string, std::vector<ScriptedAnswer>> scripts;
    std::deque<ReceivedRequest> requests;

    void Log(const std::string& line) {
        if (!options.verbose) return;
        std::printf("%s %s\n", Store::Now().c_str(), line.c_str());
        std::fflush(stdout);
    }

    std::mutex openMutex;
    std::atomic<bool> opened{false};

    bool OpenStore() {
        if (opened.load(std::memory_order_acquire)) return true;
        std::lock_guard lock(openMutex);
        if (pool) return true;
        auto p = std::make_unique<db::Pool>(options.dbPath, options.dbPool, [this](const std::string& l) { Log(l); });
        std::string why;
        if (!p->Open(why)) {
            error = "cannot open " + db::Describe(options.dbPath) + ": " + why;
            return false;
        }
        pool = std::move(p);
        opened.store(true, std::memory_order_release);
        return true;
    }

    // Runs `work` with a store on a connection of the pool; false when none could be had or the
    // database failed (the request is then answered with the protocol's failure).
    template <class F>
    bool WithStore(F&& work) {
        if (!OpenStore()) return false;
        auto lease = pool->Acquire(std::chrono::milliseconds(options.dbWaitMs));
        if (!lease) return false;
        try {
            Store store(*lease);
            work(store);
            return true;
        } catch (const db::Error& e) {
            // A lost PostgreSQL connection is the pool's to report, once for the outage.
            if (e.code != db::Error::Code::Lost || pool->kind() == db::Kind::Sqlite)
                Log(std::string("database error: ") + e.what());
            return false;
        }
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

    // A period of a ranking: the week's ranking starts again each Monday; other rankings never end.
    // The day's board ranks each day apart (by the server's date).
    static std::string PeriodOf(const std::string& rankName) {
        if (rankName == "daily") return Runs::DailyPeriod(Runs::Today());
        return rankName == kWeekRank ? Store::WeekStart() : "";
    }
    std::unique_ptr<Runs> runs;

    // Session tokens: a random text given at login; the database keeps only its digest.
    long long TokenExpiry() const {
        return static_cast<long long>(std::time(nullptr)) + static_cast<long long>(options.tokenDays) * 24 * 3600;
    }
    std::string NewSession(Store& st, int playerid, const std::optional<std::string>& replaces) {
        std::string token = NewToken();
        st.SaveSession(playerid, TokenDigest(token), TokenExpiry(), replaces);
        return token;
    }
    // The digest of the request's token when it is a live token of `playerid`.
    std::optional<std::string> SessionOf(Store& st, const Json& req, int playerid, bool allowExpired) {
        auto token = TextOf(req, "token");
        if (!token || token->empty() || token->size() > kMaxTokenLength) return std::nullopt;
        std::string digest = TokenDigest(*token);
        auto s = st.FindSession(digest);
        if (!s || s->playerid != playerid) return std::nullopt;
        if (!allowExpired && s->expires <= static_cast<long long>(std::time(nullptr))) return std::nullopt;
        return digest;
    }
    bool Authorised(Store& st, const Json& req, int playerid) {
        return !options.checkTokens || SessionOf(st, req, playerid, false).has_value();
    }

    Json Login(Store& st, const Json& req, int pid) {
        db::Transaction tx(st.connection(), true);
        std::optional<Player> p = pid > 0 ? st.GetPlayer(pid, true) : std::nullopt;
        std::optional<std::string> replaces;
        if (p) {
            // The player's own token (even one that has expired: its holder is that player), or a
            // player from before tokens, or a server that does not check them.
            replaces = SessionOf(st, req, p->id, true);
            if (!replaces && p->tokenIssued && options.checkTokens) p.reset();
        }
        if (!p) {
            const int id = st.CreatePlayer(TextOf(req, "packagename").value_or(""), TextOf(req, "channel").value_or(""),
                                           IntOf(req, "version").value_or(0));
            if (!id) return Fail("-4");
            p = Player{};
            p->id = id;
            Log("login: new player");
        }
        st.CountLogin(p->id, Store::Today(), Store::Yesterday(), IntOf(req, "version"));
        const std::string token = NewSession(st, p->id, replaces);
        tx.Commit();
        Json a = Ok();
        a["playerid"] = p->id;
        a["token"] = token;
        return a;
    }

    Json Withdraw(Store& st, const Json& req, int pid) {
        auto openid = TextOf(req, "openid");
        auto degree = IntOf(req, "degree");
        auto type = TextOf(req, "type");
        if (!openid || !degree || !type || *type != "cash") return Fail("bad request");
        if (*degree < 0 || *degree >= static_cast<int>(std::size(kTiers))) return Fail("bad request");
        // One transaction with the player's row locked: a second request for the same tier, in
        // this process or another, waits and then finds the tier paid.
        db::Transaction tx(st.connection(), true);
        std::optional<Player> p = st.GetPlayer(pid, true);
        if (!p) return Fail("-2");
        if (p->openid.empty() || *openid != p->openid) return Fail("openid does not match");
        const Tier& t = kTiers[*degree];
        const size_t d = static_cast<size_t>(*degree);
        if (d < p->withdrawn.size() && p->withdrawn[d] == 1) return Fail("-1");
        if (p->loginday < t.loginDayLimit) return Fail("-2");
        if (p->videonum < t.videoNumLimit) return Fail("-3");
        if (p->maxlevel < t.levelLimit) return Fail("-4");
        if (p->totalcash < t.cash) return Fail("-5");
        if (p->totalpay + t.cash > options.maxTotalPay) return Fail("-6");
        p->totalcash -= t.cash;
        p->totalpay += t.cash;
        if (p->withdrawn.size() <= d) p->withdrawn.resize(d + 1, 0);
        p->withdrawn[d] = 1;
        st.SavePayment(p->id, p->totalcash, p->totalpay, p->withdrawn);
        try {
            st.AddWithdrawal(p->id, *degree, *type, t.cash, 1);
        } catch (const db::Error& e) {
            if (e.code == db::Error::Code::Unique) return Fail("-1");  // paid already (the table says so)
            throw;
        }
        tx.Commit();
        Log(std::string("withdraw: tier ") + t.id + " paid");
        Json a = Ok();
        a["totalcash"] = p->totalcash;
        a["totalpay"] = p->totalpay;
        return a;
    }

    Json RankWithdraw(Store& st, const Json& req, int pid) {
        auto openid = TextOf(req, "openid");
        auto rankName = TextOf(req, "rankName");
        auto rankIndex = IntOf(req, "rankIndex");
        auto recordDate = TextOf(req, "recordDate");
        if (!openid || !rankName || !rankIndex || !recordDate) return Fail("-1");
        db::Transaction tx(st.connection(), true);
        std::optional<Player> p = st.GetPlayer(pid, true);
        if (!p) return Fail("-2");
        if (p->openid.empty() || *openid != p->openid) return Fail("-3");
        if (*rankName != kWeekRank) return Fail("-5");
        auto reward = st.FindRankReward(p->id, *rankName, *recordDate);
        if (!reward || reward->rankIndex != *rankIndex) return Fail("-8");
        if (reward->claimed) return Fail("-6");
        if (Store::Today() > reward->validDay) return Fail("-7");
        // Claimed only if still unclaimed: of two claims at the same moment, one pays.
        if (!st.ClaimRankReward(reward->id)) return Fail("-6");
        const int totalpay = st.AddToTotalPay(p->id, reward->cash);
        RankWithdrawRow row{0, 1, reward->rankName, reward->rankIndex, reward->cash, reward->recordDate, ""};
        try {
            st.AddRankWithdrawal(p->id, reward->id, row);
        } catch (const db::Error& e) {
            if (e.code == db::Error::Code::Unique) return Fail("-6");
            throw;
        }
        tx.Commit();
        Log("weekRankWithdraw: reward paid");
        Json a = Ok();
        a["totalpay"] = totalpay;
        return a;
    }

    // A rank upload: the player's valid token is its proof that the player exists. One value (what
    // the game sends) is one statement; several are one transaction.
    Json RankUpload(Store& st, const Json& req, int pid) {
        auto rank = EmbeddedJson(req, "rankInfo");
        if (!rank || !rank->is_object()) return Fail("-1");
        std::vector<std::pair<std::string, int>> values;
        for (auto it = rank->begin(); it != rank->end(); ++it) {
            if (!it->is_number_integer()) return Fail("-1");
            const auto v = it->get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX || it.key().size() > kMaxRankName) return Fail("-1");
            values.emplace_back(it.key(), static_cast<int>(v));
        }
        if (options.checkTokens) {
            if (!Authorised(st, req, pid)) return Fail(kUnauthorised);
        } else if (!st.GetPlayer(pid)) {
            return Fail("-2");
        }
        // A value is ranked only when the run of its game reaches it.
        if (runs) return runs->RankUpload(st, pid, values, TextOf(req, "run"), Store::WeekStart());
        if (values.size() == 1) {
            st.SetRankValue(pid, values[0].first, PeriodOf(values[0].first), values[0].second);
        } else if (!values.empty()) {
            db::Transaction tx(st.connection(), true);
            for (const auto& [name, v] : values) st.SetRankValue(pid, name, PeriodOf(name), v);
            tx.Commit();
        }
        return Ok();
    }

    // The answer to an action that reads or changes a player.
    Json PlayerAnswer(Store& st, const std::string& action, const Json& req, int pid) {
        if (action == "login") return Login(st, req, pid);
        if (action == "withdraw") {
            if (!Authorised(st, req, pid)) return Fail(kUnauthorised);
            return Withdraw(st, req, pid);
        }
        if (action == "weekRankWithdraw") {
            if (!Authorised(st, req, pid)) return Fail(kUnauthorised);
            return RankWithdraw(st, req, pid);
        }

        if (action == "updatePlayerData") {
            // A video is counted in one statement, which also says whether the player exists.
            if (auto ev = TextOf(req, "event")) {
                if (*ev != "videonum") return Fail("-1");
                return st.AddVideo(pid, options.videoCash) ? Ok() : Fail("-2");
            }
            if (req.contains("rankInfo")) return RankUpload(st, req, pid);
        }

        if (action == "dailyStart") {
            if (!Authorised(st, req, pid)) return Fail(kUnauthorised);
            if (!st.GetPlayer(pid)) return Fail("-2");
            return runs ? runs->DailyStart(st, pid, req) : Fail("unknown action");
        }

        std::optional<Player> p = st.GetPlayer(pid);
        if (!p) return Fail("-2");

        if (action == "dailyGet") return runs ? runs->DailyGet(st, pid) : Fail("unknown action");
        if (action == "runGet") return runs ? runs->TopRun(st, req, Store::WeekStart()) : Fail("unknown action");

        if (action == "bindWxOpenid") {
            auto openid = TextOf(req, "openid");
            if (!openid || openid->empty()) return Fail("-1");
            Json a = Ok();
            auto other = st.FindPlayerByOpenId(*openid, p->id);
            if (!other && p->openid != *openid && !st.SetOpenId(p->id, *openid)) other = st.FindPlayerByOpenId(*openid, p->id);
            if (other) {
                // This open id already has a player: use that one. A caller who holds its own
                // token gets one for that player too, so the player it moves to accepts it.
                a["oldPlayerid"] = *other;
                if (Authorised(st, req, p->id)) {
                    db::Transaction tx(st.connection(), true);
                    a["token"] = NewSession(st, *other, std::nullopt);
                    tx.Commit();
                }
                Log("bindWxOpenid: moved to the open id's player");
            }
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
            if (auto info = EmbeddedJson(req, "info")) {
                if (!info->is_object()) return Fail("-1");
                // Only what the player may set; counters and cash are the server's.
                std::optional<std::string> nickname, avatarurl;
                std::optional<int> maxlevel;
                for (auto it = info->begin(); it != info->end(); ++it) {
                    if (it.key() == "nickname" && it->is_string())
                        nickname = it->get<std::string>();
                    else if (it.key() == "avatarurl" && it->is_string())
                        avatarurl = it->get<std::string>();
                    else if (it.key() == "maxlevel" && it->is_number_integer()) {
                        const auto v = it->get<std::int64_t>();
                        if (v >= 0 && v <= INT32_MAX) maxlevel = static_cast<int>(v);
                    }
                }
                if (nickname || avatarurl || maxlevel) st.UpdateProfile(p->id, nickname, avatarurl, maxlevel);
            } else {
                return Fail("-1");
            }
            return Ok();
        }
        if (action == "withdrawRecord") {
            Json list = Json::array();
            for (const auto& w : st.Withdrawals(p->id))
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
            const std::string period = PeriodOf(*rankName);
            Json a = Ok();
            if (auto mine = st.RankOf(p->id, *rankName, period))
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
                // A page of at most 200 places, within the first kMaxRankPlace.
                if (*begin >= 1 && *begin <= kMaxRankPlace)
                    for (const auto& r : st.RankList(*rankName, period, *begin, std::min(*length, 200)))
                        list.push_back(RankEntry(r));
                a["data"] = list;
            }
            return a;
        }
        if (action == "getWeekRankCanWithdrawData") {
            const std::string today = Store::Today();
            Json list = Json::array();
            for (const auto& r : st.RankRewards(p->id)) {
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
            for (const auto& w : st.RankWithdrawals(p->id))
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
        return Fail("unknown action");
    }

    // The answer to one request object.
    Json Answer(const std::string& action, const Json& req) {
        auto pid = IntOf(req, "playerid");
        if (!pid) return Fail("-1");
        // Remote configuration needs no player and no database.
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
        if (!kPlayerActions.count(action)) return Fail("unknown action");
        Json a;
        if (!WithStore([&](Store& st) { a = PlayerAnswer(st, action, req, *pid); })) return Fail("-4");
        return a;
    }

    std::string HandleBody(const std::string& body) { return HandleJson(Json::parse(body, nullptr, false)); }

    std::string HandleJson(const Json& req) {
        if (req.is_discarded() || !req.is_object()) return Compact(Fail("-1"));
        auto action = TextOf(req, "action");
        if (!action) return Compact(Fail("-1"));
        Json a = Answer(*action, req);
        if (options.verbose)
            Log((action->size() <= 40 ? *action : action->substr(0, 40)) + " -> ec " + Compact(a.value("ec", Json(0))) +
                (a.contains("status") ? " status " + Compact(a["status"]) : ""));
        return Compact(a);
    }

    void Record(const ReceivedRequest& rec) {
        if (!options.recordRequests) return;
        std::lock_guard lock(scriptMutex);
        requests.push_back(rec);
        while (static_cast<int>(requests.size()) > std::max(1, options.recordLimit)) requests.pop_front();
    }

    // A scripted answer for the action, when one is waiting.
    std::optional<ScriptedAnswer> TakeScript(const std::string& action) {
        std::lock_guard lock(scriptMutex);
        auto it = scripts.find(action);
        if (it == scripts.end() || it->second.empty()) return std::nullopt;
        ScriptedAnswer a = it->second.front();
        if (it->second.front().times > 0 && --it->second.front().times == 0) it->second.erase(it->second.begin());
        return a;
    }

    HttpAnswer Serve(const HttpRequest& hreq) {
        if (hreq.method != "POST") return {405, Compact(Fail("-1"))};
        const std::string target = hreq.target.substr(0, hreq.target.find('?'));
        if (target != options.path && target != "/") return {404, Compact(Fail("-1"))};
        ReceivedRequest rec;
        Json req = Json::parse(hreq.body, nullptr, false);
        if (!req.is_discarded() && req.is_object())
            if (auto a = TextOf(req, "action")) rec.action = *a;
        if (options.recordRequests) {
            rec.body = hreq.body;
            rec.contentType = hreq.contentType;
            rec.headers = hreq.headers;
            Record(rec);
        }
        if (auto scripted = TakeScript(rec.action)) {
            Log(rec.action + " -> scripted answer");
            return {scripted->httpStatus, scripted->body, std::max(0, scripted->delayMs)};
        }
        return {200, HandleJson(req)};
    }
};

GameServer::GameServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    RunOptions r;
    r.requireRuns = impl_->options.requireRuns;
    r.dailySecret = impl_->options.dailySecret;
    r.checkWallClock = impl_->options.checkWallClock;
    Impl* impl = impl_.get();
    impl_->runs = std::make_unique<Runs>(r, [impl](const std::string& line) { impl->Log(line); });
}

GameServer::~GameServer() { Stop(); }

int GameServer::Start() {
    Impl& s = *impl_;
    if (s.http) return s.port;
    if (!s.OpenStore()) return 0;
    HttpOptions h;
    h.host = s.options.host;
    h.port = s.options.port;
    h.threads = s.options.threads;
    h.backlog = s.options.backlog;
    h.maxConnections = s.options.maxConnections;
    h.readTimeoutMs = s.options.readTimeoutMs;
    h.maxBodyBytes = static_cast<std::size_t>(std::max(1, s.options.maxBodyBytes));
    h.rateLimit = s.options.rateLimit;
    h.rateBurst = s.options.rateBurst;
    h.keepHeaders = s.options.recordRequests;
    HttpRefusals refusals{Compact(Fail("-1")), Compact(Fail("-1")), Compact(Fail(kRateLimited))};
    s.http = std::make_unique<HttpServer>(h, refusals, [&s](const HttpRequest& r) { return s.Serve(r); });
    s.port = s.http->Start(s.error);
    if (!s.port) s.http.reset();
    return s.port;
}

bool GameServer::Open() { return impl_->OpenStore(); }

int GameServer::SchemaVersion() {
    int v = 0;
    impl_->WithStore([&](Store& st) { v = db::SchemaVersion(st.connection()); });
    return v;
}

std::string GameServer::StoreName() const { return db::Describe(impl_->options.dbPath); }

bool GameServer::Run() {
    if (!Start()) return false;
    impl_->http->Wait();
    return true;
}

void GameServer::Stop() {
    if (impl_->http) impl_->http->Stop();
}

int GameServer::port() const { return impl_->port; }
std::string GameServer::Url() const {
    return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + impl_->options.path;
}
const std::string& GameServer::error() const { return impl_->error; }

void GameServer::Script(const std::string& action, ScriptedAnswer answer) {
    std::lock_guard lock(impl_->scriptMutex);
    impl_->scripts[action].push_back(std::move(answer));
}

void GameServer::ClearScripts() {
    std::lock_guard lock(impl_->scriptMutex);
    impl_->scripts.clear();
}

std::vector<ReceivedRequest> GameServer::Requests() const {
    std::lock_guard lock(impl_->scriptMutex);
    return {impl_->requests.begin(), impl_->requests.end()};
}

void GameServer::ClearRequests() {
    std::lock_guard lock(impl_->scriptMutex);
    impl_->requests.clear();
}

std::string GameServer::Handle(const std::string& body) { return impl_->HandleBody(body); }

int GameServer::PlayerCount() {
    int n = 0;
    impl_->WithStore([&](Store& st) { n = st.PlayerCount(); });
    return n;
}

void GameServer::SetRankValue(int playerid, const std::string& rankName, int value) {
    impl_->WithStore([&](Store& st) { st.SetRankValue(playerid, rankName, Impl::PeriodOf(rankName), value); });
}

void GameServer::AddRankReward(int playerid, const std::string& rankName, int rankIndex, int rankValue, int cash,
                               const std::string& recordDate, const std::string& validDay) {
    RankReward r;
    r.playerid = playerid;
    r.rankName = rankName;
    r.rankIndex = rankIndex;
    r.rankValue = rankValue;
    r.cash = cash;
    r.recordDate = recordDate;
    r.validDay = validDay;
    impl_->WithStore([&](Store& st) { st.AddRankReward(r); });
}

bool GameServer::SetOpenId(int playerid, const std::string& openid) {
    bool ok = false;
    impl_->WithStore([&](Store& st) { ok = st.GetPlayer(playerid) && st.SetOpenId(playerid, openid); });
    return ok;
}

std::optional<std::string> GameServer::PlayerJson(int playerid) {
    std::optional<Player> p;
    if (!impl_->WithStore([&](Store& st) { p = st.GetPlayer(playerid); }) || !p) return std::nullopt;
    Json j = Json::object();
    j["playerid"] = p->id;
    for (const char* m : {"nickname", "avatarurl", "totalcash", "videonum", "loginday", "continuousloginday", "totalpay",
                          "withdrawalrecord", "maxlevel", "openid"})
        j[m] = impl_->PlayerMember(*p, m);
    return Compact(j);
}

}  // namespace gameserver
