// tumblestack-load: plays many simulated players against game servers on this machine and prints
// requests per second and the p50/p99 time of each action. See gameserver/README.md ("Load test").
//
// Each of C connections (threads) serves its share of N players. A player's visit is what the game
// sends: the login chain (login, remote configuration, player data, withdrawal and reward
// configuration), then rank uploads with a run, the rankings and its own place, rewarded videos,
// a withdrawal and its record. Requests go round the given servers in turn, as behind a load
// balancer. Every run is bounded by --requests and --seconds and stops by itself; it sends only to
// 127.0.0.1, [::1] or localhost.
//
// --verify then checks the servers' store against what was answered: every request answered with
// success is there, and no withdrawal was paid twice.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kTimeoutS = 10;  // the game's own time-out

// One server address as ParseUrl fills it. The host carries no brackets, so that inet_pton accepts
// it again in Conn::Connect, and the family chooses the socket address type there.
struct Target {
    std::string host;  // numeric address
    int port = 0;
    std::string path;
    int family = AF_INET;
};

bool ParseUrl(const std::string& url, Target& t, std::string& why) {
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) {
        why = "only http:// addresses";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    t.path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string hostport = rest.substr(0, slash);
    std::string host;
    std::string port = "80";
    // An IPv6 address has colons of its own, so the brackets mark its end and the port is looked
    // for after them.
    if (!hostport.empty() && hostport[0] == '[') {
        const size_t close = hostport.find(']');
        if (close == std::string::npos) {
            why = "bad address";
            return false;
        }
        host = hostport.substr(1, close - 1);
        if (close + 1 < hostport.size() && hostport[close + 1] == ':') port = hostport.substr(close + 2);
    } else {
        const size_t colon = hostport.rfind(':');
        host = hostport.substr(0, colon);
        if (colon != std::string::npos) port = hostport.substr(colon + 1);
    }
    if (host == "localhost") host = "127.0.0.1";
    in_addr a4{};
    in6_addr a6{};
    if (inet_pton(AF_INET, host.c_str(), &a4) == 1) {
        if ((ntohl(a4.s_addr) >> 24) != 127) {
            why = "only this machine's loopback addresses (127.0.0.0/8, [::1], localhost)";
            return false;
        }
        t.family = AF_INET;
    } else if (inet_pton(AF_INET6, host.c_str(), &a6) == 1) {
        if (!IN6_IS_ADDR_LOOPBACK(&a6)) {
            why = "only this machine's loopback addresses (127.0.0.0/8, [::1], localhost)";
            return false;
        }
        t.family = AF_INET6;
    } else {
        why = "the host must be a loopback address, not a name";
        return false;
    }
    t.host = host;
    // Text that does not begin with a number becomes 0, which the range check refuses.
    t.port = std::atoi(port.c_str());
    if (t.port <= 0 || t.port > 65535) {
        why = "bad port";
        return false;
    }
    return true;
}

// One keep-alive HTTP/1.1 connection with blocking reads bounded by the game's time-out.
class Conn {
public:
    explicit Conn(const Target& t) : t_(t) {}
    ~Conn() { Close(); }
    // May be called repeatedly: fd_ is -1 afterwards. Unread bytes go too, or the next connection
    // would take the rest of an old answer for the start of its own.
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        buf_.clear();
    }

    // Refused means that no connection was made, so nothing was sent. After Broken or TimedOut the
    // connection is closed, and `sent` tells whether the server may have seen the request.
    enum class Outcome { Answered, Refused, Broken, TimedOut };
    // `sent`: set once any byte of the request left (an answer lost after that leaves its effect
    // unknown).
    Outcome Post(const std::string& body, int& status, std::string& answer, bool& sent) {
        sent = false;
        // Connects on first use and again after each Close, so a server that was restarted is
        // picked up without further steps.
        if (fd_ < 0 && !Connect()) return Outcome::Refused;
        std::string req = "POST " + t_.path + " HTTP/1.1\r\nHost: " + t_.host +
                          "\r\nContent-Type: application/json;charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body;
        size_t off = 0;
        while (off < req.size()) {
            // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return; without it SIGPIPE would end the whole process.
            const ssize_t n = send(fd_, req.data() + off, req.size() - off, MSG_NOSIGNAL);
            if (n <= 0) {
                const bool wasSent = off > 0;
                Close();
                // The retry happens at most once: reused_ is cleared here and in Connect, so a
                // failure on the new connection is reported. Once a byte has left there is no
                // retry, since the request could then take effect twice.
                if (!wasSent && reused_) {  // the server closed an idle connection: try once anew
                    reused_ = false;
                    return Post(body, status, answer, sent);
                }
                sent = wasSent;
                return errno == EAGAIN ? Outcome::TimedOut : Outcome::Broken;
            }
            off += static_cast<size_t>(n);
            sent = true;
        }
        // Head, then Content-Length bytes.
        size_t headEnd;
        while ((headEnd = buf_.find("\r\n\r\n")) == std::string::npos) {
            if (!Fill()) return Fail(sent);
        }
        const std::string head = buf_.substr(0, headEnd);
        // In "HTTP/1.1 200 OK" the code begins at offset 9; a head of 12 characters or fewer gives
        // status 0.
        status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
        size_t length = 0;
        bool close = false;
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // The head was lowered because header names may come in any case. 15 is the length of
        // "content-length:", and strtoul skips the space after it. Without this header the length
        // stays 0 and the answer is empty.
        if (size_t at = lower.find("content-length:"); at != std::string::npos)
            length = std::strtoul(lower.c_str() + at + 15, nullptr, 10);
        if (lower.find("connection: close") != std::string::npos) close = true;
        // The 4 is the blank line's "\r\n\r\n". With the head ending at 120 and a length of 30,
        // the buffer must hold 154 bytes before the answer is cut out.
        while (buf_.size() < headEnd + 4 + length)
            if (!Fill()) return Fail(sent);
        answer = buf_.substr(headEnd + 4, length);
        buf_.erase(0, headEnd + 4 + length);
        reused_ = true;
        // Only after the answer has been copied, because Close empties the buffer.
        if (close) Close();
        return Outcome::Answered;
    }

private:
    // Reads errno before Close, which may overwrite it. The receive time-out shows up as EAGAIN or
    // EWOULDBLOCK; other errors count as a broken connection.
    Outcome Fail(bool) {
        const bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
        Close();
        return timedOut ? Outcome::TimedOut : Outcome::Broken;
    }
    bool Fill() {
        char tmp[16384];
        const ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
        if (n <= 0) {
            // An orderly close by the server returns 0 and leaves errno as it was. Setting it
            // keeps an old EAGAIN from making Fail report a time-out.
            if (n == 0) errno = ECONNRESET;
            return false;
        }
        buf_.append(tmp, static_cast<size_t>(n));
        return true;
    }
    // Opens the socket with its options set before connect. On failure fd_ is -1 again, so the
    // next Post starts from the beginning.
    bool Connect() {
        fd_ = socket(t_.family, SOCK_STREAM, 0);
        if (fd_ < 0) return false;
        // With these options a recv or send that waits 10 seconds returns with EAGAIN. The limit
        // holds for each call, not for a whole request.
        timeval tv{kTimeoutS, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        int one = 1;
        // Sends small requests at once; waiting to gather more data would add delay to the
        // measured times.
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        int rc;
        if (t_.family == AF_INET) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(t_.port));
            inet_pton(AF_INET, t_.host.c_str(), &a.sin_addr);
            rc = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        } else {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_port = htons(static_cast<uint16_t>(t_.port));
            inet_pton(AF_INET6, t_.host.c_str(), &a.sin6_addr);
            rc = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        if (rc != 0) {
            Close();
            return false;
        }
        reused_ = false;
        return true;
    }

    Target t_;
    int fd_ = -1;
    // True once the open connection has carried a full answer; it permits the one retry in Post.
    bool reused_ = false;
    // Bytes received but not yet handed out. Post removes one answer from the front and keeps what
    // follows.
    std::string buf_;
};

// What was answered per player, to check the store against afterwards.
struct Ledger {
    // 0 until a login has succeeded; Check skips such players.
    int id = 0;
    std::string token;
    std::string openid;
    // Set once bindWxOpenid has succeeded without naming an old player. Visit asks for a
    // withdrawal only when this is set.
    bool bound = false;
    // The lower and the upper bound for the stored count: a video whose answer was lost raises
    // only videosTried.
    int videosOk = 0, videosTried = 0;
    int withdrawOk = 0;       // answered with success
    int withdrawUnknown = 0;  // sent, answer lost
    int cashOk = 0;           // cash earned by answered videos
    int totalBest = 0;        // last "total" rank value answered with success
    // The last "total" upload was sent but its answer was lost, so the store may hold either value
    // and Check leaves the rank alone.
    bool totalUnknown = false;
    int visits = 0;
};

// Each Worker fills its own without a lock; main adds them up after the threads have ended.
struct Stats {
    std::map<std::string, std::vector<uint32_t>> micros;  // per action
    std::map<std::string, long> outcomes;                 // "action status"
    // `transport` counts lost connections and also answers that are not a JSON object with "ec".
    // `requests` leaves out refused connections, which have their own count.
    long transport = 0, timeouts = 0, refused = 0, requests = 0;
    uint32_t maxMicros = 0;
};

// Filled and range-checked by main before the workers exist. They share it by reference and only
// read it.
struct Settings {
    std::vector<Target> targets;
    int players = 10000;
    int connections = 200;
    long maxRequests = 200000;
    double seconds = 60;
    int runBytes = 1500;
    bool verify = false;
    unsigned seed = 1;
    double rate = 0;         // requests per second over all connections (0: as fast as answered)
    bool allowLost = false;  // lost connections are expected (a server or the database is killed)
};

// Requests sent by all workers together, the count that Budget holds against maxRequests.
std::atomic<long> g_sent{0};
std::atomic<bool> g_stop{false};

// One simulated connection, used by one thread at a time. Play runs visits for its share of the
// players and notes in their ledgers what was answered; after the Play threads have ended, Check
// compares ledgers with the store. Both go through Ask, which picks the server, times the request
// and counts the outcome.
class Worker {
public:
    // Adding the index gives each worker its own random sequence, and the same seed repeats it:
    // seed 1 and index 3 start from 7922. The Conn objects open no socket until their first Post.
    Worker(const Settings& s, int index, std::vector<Ledger>& ledgers)
        : s_(s), index_(index), ledgers_(ledgers), rng_(s.seed * 7919u + static_cast<unsigned>(index)) {
        for (const auto& t : s.targets) conns_.push_back(std::make_unique<Conn>(t));
        run_ = Json::object();
        run_["v"] = 1;
        run_["seed"] = static_cast<int>(rng_() % 100000);
        // Each step adds a digit and a comma, so the default 1500 bytes hold 750 steps. The text
        // is built once and serves every upload of this worker.
        std::string moves;
        while (static_cast<int>(moves.size()) < s.runBytes) moves += std::to_string(rng_() % 9) + ",";
        run_["steps"] = moves;
    }

    void Play(const Clock::time_point end) {
        std::vector<int> mine;
        // Worker 3 of 200 with 10000 players takes 3, 203, up to 9803, which is 50 players. No
        // index falls to two workers, so the ledgers need no lock while playing. With more
        // connections than players some workers have none and return.
        for (int p = index_; p < s_.players; p += s_.connections) mine.push_back(p);
        if (mine.empty()) return;
        size_t next = 0;
        while (!g_stop && Clock::now() < end) {
            Visit(ledgers_[static_cast<size_t>(mine[next])], end);
            next = (next + 1) % mine.size();
        }
    }

    // Checks one player's store against its ledger; problems are added to `problems`.
    void Check(Ledger& l, std::vector<std::string>& problems) {
        if (!l.id) return;
        // "info" is JSON text inside a string, as in Visit, not a nested array.
        Json d = Ask("verify", Base("getPlayerData", l, {{"info", R"(["videonum","totalcash","totalpay","withdrawalrecord"])"}}));
        Json w = Ask("verify", Base("withdrawRecord", l));
        if (!d.is_object() || d.value("ec", 1) != 0 || !w.is_object() || w.value("ec", 1) != 0) {
            problems.push_back("player " + std::to_string(l.id) + ": no answer to check against");
            return;
        }
        const Json& data = d["data"];
        // -1 stands for a field that the answer lacks, so its absence shows up as a problem below.
        const int videos = data.value("videonum", -1), totalpay = data.value("totalpay", -1);
        const size_t paid = w["data"].size();
        auto say = [&](const std::string& what) { problems.push_back("player " + std::to_string(l.id) + ": " + what); };
        // With 5 videos sent and 4 answered, a stored count of 4 or 5 passes; 3 means an answered
        // one was lost, 6 that one was counted twice.
        if (videos < l.videosOk) say("videos answered " + std::to_string(l.videosOk) + ", stored " + std::to_string(videos));
        if (videos > l.videosTried)
            say("videos stored " + std::to_string(videos) + " of " + std::to_string(l.videosTried) + " sent");
        // Visit asks for degree 0 and no other, so a second record means that this tier was paid
        // twice.
        if (paid > 1) say("tier 0 paid " + std::to_string(paid) + " times");
        if (l.withdrawOk > 1) say("tier 0 answered paid " + std::to_string(l.withdrawOk) + " times");
        if (l.withdrawOk == 1 && paid != 1) say("a withdrawal answered with success is not stored");
        // A lost answer explains a stored payment; without one, the record has no request behind
        // it that could have succeeded unseen.
        if (paid == 1 && l.withdrawOk == 0 && l.withdrawUnknown == 0) say("a withdrawal stored that was never answered");
        // The check expects 30 for each stored payment: totalpay 30 with one record, 0 with none.
        if (totalpay != static_cast<int>(paid) * 30)
            say("totalpay " + std::to_string(totalpay) + " for " + std::to_string(paid) + " payments");
        if (l.totalBest > 0 && !l.totalUnknown) {
            Json r = Ask("verify", Base("rankGet", l, {{"rankName", "total"}}));
            if (r.value("ec", 1) != 0 || r["mine"].value("value", 0) != l.totalBest)
                say("the answered rank upload is not stored");
        }
    }

    Stats stats;

private:
    // Builds the fields common to all actions from the ledger. The token is left out while the
    // player has none, as at the first login, and a field in `extra` replaces a common one of the
    // same name.
    Json Base(const char* action, const Ledger& l, Json extra = Json::object()) {
        Json r = {{"action", action},
                  {"playerid", l.id},
                  {"packagename", "com.vekta.tumblestack"},
                  {"version", 100},
                  {"channel", "load"}};
        if (!l.token.empty()) r["token"] = l.token;
        for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = *it;
        return r;
    }

    enum class Result { Ok, Failed, Unknown };
    // Sends one request (to the next server in turn; a server that refuses the connection passes
    // it to the next one, as a load balancer would); the answer object, or null.
    Json Ask(const std::string& name, const Json& req, bool* unknown = nullptr) {
        // Cleared at the start, because Visit passes the same variable to several calls.
        if (unknown) *unknown = false;
        if (s_.rate > 0) {
            // Paced: each connection sends its share of the rate at even steps.
            const auto step =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s_.connections / s_.rate));
            if (nextSend_ == Clock::time_point{}) nextSend_ = Clock::now();
            // Counted from the last planned time, not from now: after a slow answer the following
            // requests go out without sleeping until the plan is caught up. With 200 connections
            // and a rate of 1000 the step is 0.2 seconds.
            nextSend_ += step;
            std::this_thread::sleep_until(nextSend_);
        }
        const std::string body = req.dump();
        // Twice round the servers, so 4 tries with 2 servers, before the request is given up as
        // "no server".
        for (size_t tries = 0; tries < conns_.size() * 2; ++tries) {
            // turn_ runs on across calls, so the next request begins at the server after this one.
            Conn& c = *conns_[turn_++ % conns_.size()];
            int status = 0;
            std::string answer;
            bool sent = false;
            // Timed from before Post, so the time for opening a connection counts as part of the
            // request.
            const auto t0 = Clock::now();
            const Conn::Outcome o = c.Post(body, status, answer, sent);
            const auto us =
                static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
            if (o == Conn::Outcome::Refused) {
                ++stats.refused;
                continue;
            }
            ++stats.requests;
            ++g_sent;
            stats.maxMicros = std::max(stats.maxMicros, us);
            if (o != Conn::Outcome::Answered) {
                if (o == Conn::Outcome::TimedOut)
                    ++stats.timeouts;
                else
                    ++stats.transport;
                stats.outcomes[name + " " + (o == Conn::Outcome::TimedOut ? "timed out" : "connection lost")]++;
                if (unknown) *unknown = sent;
                // With nothing sent, the next server can take the request without its effect
                // happening twice. Otherwise it is not repeated: a withdrawal sent again could
                // blur what Check is looking for.
                if (!sent) continue;
                return nullptr;
            }
            stats.micros[name].push_back(us);
            // Parsing without exceptions: bad JSON gives a discarded value, which is not an object
            // and so fails the next test.
            Json a = Json::parse(answer, nullptr, false);
            if (!a.is_object() || !a.contains("ec")) {
                ++stats.transport;
                stats.outcomes[name + " http " + std::to_string(status) + " not the envelope"]++;
                return nullptr;
            }
            // The key ends in " ok" for success and otherwise carries the answer's status text;
            // main picks out the failures by that ending.
            stats.outcomes[name + " " + (a["ec"] == 0 ? std::string("ok") : a.value("status", std::string("?")))]++;
            return a;
        }
        stats.outcomes[name + " no server"]++;
        return nullptr;
    }

    // Asked between steps and not before each request, so workers may pass maxRequests a little by
    // finishing the step they are in.
    bool Budget(const Clock::time_point end) { return !g_stop && Clock::now() < end && g_sent.load() < s_.maxRequests; }

    void Visit(Ledger& l, const Clock::time_point end) {
        if (!Budget(end)) {
            // Tells the other workers too, so that they start no further visits.
            g_stop = true;
            return;
        }
        ++l.visits;
        // The login chain: login (with the stored id and token), then what the game asks at start.
        Json login = Ask("login", Base("login", l));
        // Sent before the login's answer is taken over, so these still carry the id and token from
        // the visit before, and they go out even if the login failed.
        for (const char* a : {"getLate", "getAdId", "getGameConfig"}) Ask(a, Base(a, l));
        if (!login.is_object() || login.value("ec", 1) != 0) return;
        const int id = login.value("playerid", 0);
        if (id != l.id && l.id != 0) {
            // The server gave another player: what was answered for the old one stays checkable
            // only under the old token, so the ledger starts again.
            l = Ledger{};
        }
        l.id = id;
        // The requests below need the token of this login, so it must be stored before Base is
        // called again.
        l.token = login.value("token", std::string());
        for (const char* a : {"getPlayerData", "getWithdrawConfig", "getWeekRankWithdrawConfig", "getWeekRankCanWithdrawData"}) {
            Json extra = Json::object();
            if (std::string(a) == "getPlayerData")
                extra["info"] =
                    R"(["nickname","avatarurl","totalcash","videonum","loginday","continuousloginday","totalpay","withdrawalrecord","maxlevel","openid"])";
            Ask(a, Base(a, l, extra));
            if (!Budget(end)) return;
        }
        if (!l.bound) {
            // Made of the seed and the player's id, for example "load-1-42", so the same player
            // binds the same value on each try.
            l.openid = "load-" + std::to_string(s_.seed) + "-" + std::to_string(l.id);
            Json b = Ask("bindWxOpenid", Base("bindWxOpenid", l, {{"openid", l.openid}}));
            // An answer naming "oldPlayerid" is not counted as bound, and the next visit tries
            // again.
            l.bound = b.is_object() && b.value("ec", 1) == 0 && !b.contains("oldPlayerid");
        }
        // A game ends: its bests go up with the run.
        const int score = 100 + static_cast<int>(rng_() % 100000);
        Json run = run_;
        run["score"] = score;
        bool unknown = false;
        // Both rankInfo and the run travel as JSON text inside strings, hence the inner dump
        // calls.
        Ask("upload week", Base("updatePlayerData", l, {{"rankInfo", Json{{"week", score}}.dump()}, {"run", run.dump()}}));
        Json up = Ask("upload total",
                      Base("updatePlayerData", l, {{"rankInfo", Json{{"total", score}}.dump()}, {"run", run.dump()}}), &unknown);
        if (up.is_object() && up.value("ec", 1) == 0) {
            l.totalBest = score;
            // An answered upload makes the stored value known again after one whose answer was
            // lost. A plain refusal changes neither field.
            l.totalUnknown = false;
        } else if (unknown) {
            l.totalUnknown = true;
        }
        if (!Budget(end)) return;
        // The rank screen: both lists, and the player's own place.
        Ask("rankGet list",
            Base("rankGet", l,
                 {{"rankName", "week"}, {"info", R"(["nickname","avatarurl"])"}, {"beginIndex", 1}, {"length", 50}}));
        Ask("rankGet list",
            Base("rankGet", l,
                 {{"rankName", "total"}, {"info", R"(["nickname","avatarurl"])"}, {"beginIndex", 1}, {"length", 50}}));
        Ask("rankGet mine", Base("rankGet", l, {{"rankName", "total"}, {"info", R"(["nickname","avatarurl"])"}}));
        // Three rewarded videos, then the first withdrawal tier and its record.
        for (int v = 0; v < 3 && Budget(end); ++v) {
            // Counted before sending, so that a video whose answer is lost still raises the upper
            // bound.
            ++l.videosTried;
            Json a = Ask("video", Base("updatePlayerData", l, {{"event", "videonum"}}), &unknown);
            if (a.is_object() && a.value("ec", 1) == 0) ++l.videosOk;
        }
        if (!Budget(end)) return;
        if (l.bound) {
            // Asked again on each visit while the player is bound. After one success the server
            // should refuse the tier, and a second success is what Check reports.
            Json w = Ask("withdraw", Base("withdraw", l, {{"openid", l.openid}, {"degree", 0}, {"type", "cash"}}), &unknown);
            if (w.is_object() && w.value("ec", 1) == 0)
                ++l.withdrawOk;
            else if (unknown)
                ++l.withdrawUnknown;
            Ask("withdrawRecord", Base("withdrawRecord", l));
        }
    }

    const Settings& s_;
    int index_;
    // Shared with the other workers and indexed by player; it must not be resized while they run.
    std::vector<Ledger>& ledgers_;
    std::mt19937 rng_;
    std::vector<std::unique_ptr<Conn>> conns_;
    size_t turn_ = 0;
    // The clock's epoch means that no paced request has gone out yet; Ask then starts from the
    // current time.
    Clock::time_point nextSend_{};
    Json run_;
};

void Usage() {
    std::puts(
        "usage: tumblestack-load --url http://127.0.0.1:PORT/game [--url ...] [--players N] [--connections C]\n"
        "                        [--requests R] [--seconds S] [--run-bytes B] [--seed N] [--verify] [--allow-lost]\n"
        "                        [--rate REQUESTS_PER_SECOND]\n"
        "Plays N simulated players (default 10000) over C connections (default 200) against the servers\n"
        "(requests go round them in turn) until R requests (default 200000) or S seconds (default 60),\n"
        "whichever comes first; prints requests/s and p50/p99 per action. --verify then checks every\n"
        "answered change against the store. Exits non-zero on a verify problem, and on any answer that is\n"
        "not the protocol's (a lost connection, a time-out) unless --allow-lost. Sends only to 127.0.0.1,\n"
        "[::1] or localhost.");
}

// Takes the value at position p times n, capped at the last one: for p 0.5 and 10 values, the
// sixth smallest. nth_element reorders v instead of sorting it fully, and the division turns
// microseconds into milliseconds.
double Percentile(std::vector<uint32_t>& v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Gives the flag's value and moves past it; at the end of the line it gives an empty text
        // instead of reading beyond argv.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--url") {
            Target t;
            std::string why;
            if (!ParseUrl(next(), t, why)) {
                std::fprintf(stderr, "tumblestack-load: %s\n", why.c_str());
                return 2;
            }
            s.targets.push_back(t);
        } else if (a == "--players")
            s.players = std::atoi(next());
        else if (a == "--connections")
            s.connections = std::atoi(next());
        else if (a == "--requests")
            s.maxRequests = std::atol(next());
        else if (a == "--seconds")
            s.seconds = std::atof(next());
        else if (a == "--run-bytes")
            s.runBytes = std::atoi(next());
        else if (a == "--seed")
            s.seed = static_cast<unsigned>(std::atol(next()));
        else if (a == "--verify")
            s.verify = true;
        else if (a == "--allow-lost")
            s.allowLost = true;
        else if (a == "--rate")
            s.rate = std::atof(next());
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "tumblestack-load: bad argument \"%s\"\n", a.c_str());
            Usage();
            return 2;
        }
    }
    // Every run is bounded: at most a million requests and ten minutes.
    if (s.targets.empty() || s.players < 1 || s.connections < 1 || s.connections > 5000 || s.maxRequests < 1 ||
        s.maxRequests > 1000000 || !(s.seconds > 0) || s.seconds > 600 || s.runBytes < 0 || s.runBytes > 200000 || s.rate < 0) {
        // The test !(seconds > 0) also catches NaN, which atof can return and which a comparison
        // with <= 0 would let through.
        Usage();
        return 2;
    }

    // Full size from the start, since the workers keep a reference to it.
    std::vector<Ledger> ledgers(static_cast<size_t>(s.players));
    std::vector<std::unique_ptr<Worker>> workers;
    workers.reserve(static_cast<size_t>(s.connections));
    for (int w = 0; w < s.connections; ++w) workers.push_back(std::make_unique<Worker>(s, w, ledgers));
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
    std::vector<std::thread> threads;
    threads.reserve(workers.size());
    // The lambda holds a reference to the vector's element, so `workers` must not change until the
    // threads are joined.
    for (auto& w : workers) threads.emplace_back([&w, end] { w->Play(end); });
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();

    Stats all;
    for (auto& w : workers) {
        // The single times are gathered, because the percentiles of the workers cannot be combined
        // into one for all.
        for (auto& [k, v] : w->stats.micros) all.micros[k].insert(all.micros[k].end(), v.begin(), v.end());
        for (auto& [k, v] : w->stats.outcomes) all.outcomes[k] += v;
        all.transport += w->stats.transport;
        all.timeouts += w->stats.timeouts;
        all.refused += w->stats.refused;
        all.requests += w->stats.requests;
        all.maxMicros = std::max(all.maxMicros, w->stats.maxMicros);
    }
    std::printf("%ld requests in %.1f s: %.0f requests/s (%d players, %d connections, %zu server(s))\n", all.requests, elapsed,
                all.requests / elapsed, s.players, s.connections, s.targets.size());
    std::printf("%-20s %9s %9s %9s\n", "action", "count", "p50 ms", "p99 ms");
    for (auto& [k, v] : all.micros) {
        const size_t n = v.size();
        const double p50 = Percentile(v, 0.50), p99 = Percentile(v, 0.99);
        std::printf("%-20s %9zu %9.2f %9.2f\n", k.c_str(), n, p50, p99);
    }
    std::printf("slowest %.1f ms; connections refused %ld, lost %ld, timed out %ld\n", all.maxMicros / 1000.0, all.refused,
                all.transport, all.timeouts);
    std::printf("answers other than success:\n");
    // Taken before the verify step, whose requests go into the workers' own stats and no longer
    // into these totals.
    long unexpected = all.transport + all.timeouts;
    for (auto& [k, v] : all.outcomes)
        if (k.size() < 3 || k.compare(k.size() - 3, 3, " ok") != 0) std::printf("  %-40s %ld\n", k.c_str(), v);

    int status = 0;
    if (s.verify) {
        g_stop = false;
        std::vector<std::string> problems;
        std::mutex m;
        std::vector<std::thread> checkers;
        // At most 32 threads, each with a worker of its own, so no connection is used by two at
        // once. The ledgers are split anew by this smaller number; with 32 checkers, checker 1
        // takes 1, 33, 65 and so on.
        for (int w = 0; w < std::min(s.connections, 32); ++w)
            checkers.emplace_back([&, w] {
                std::vector<std::string> mine;
                for (size_t p = static_cast<size_t>(w); p < ledgers.size(); p += static_cast<size_t>(std::min(s.connections, 32)))
                    workers[static_cast<size_t>(w)]->Check(ledgers[p], mine);
                // Problems are gathered per thread and joined at its end, so the lock is taken
                // once per checker.
                std::lock_guard lock(m);
                problems.insert(problems.end(), mine.begin(), mine.end());
            });
        for (auto& t : checkers) t.join();
        long checked = 0, withdrawals = 0;
        for (const auto& l : ledgers)
            if (l.id) {
                ++checked;
                withdrawals += l.withdrawOk;
            }
        std::printf("verify: %ld players checked, %ld withdrawals answered paid: %zu problem(s)\n", checked, withdrawals,
                    problems.size());
        // Prints the first 20 at most; the line above gives the full count.
        for (size_t i = 0; i < problems.size() && i < 20; ++i) std::printf("  %s\n", problems[i].c_str());
        if (!problems.empty()) status = 1;
    }
    // Anything but the protocol's own answers fails the run, unless failures were provoked.
    for (auto& [k, v] : all.outcomes)
        if (k.find(" not the envelope") != std::string::npos || k.find(" no server") != std::string::npos) unexpected += v;
    if (unexpected > 0 && !s.allowLost) {
        std::printf("FAILED: %ld answers that are not the protocol's\n", unexpected);
        // A verify problem keeps its status 1; 3 means that only the transport or the form of the
        // answers failed.
        status = status ? status : 3;
    }
    return status;
}
