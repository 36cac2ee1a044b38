#pragma once
// Tumblestack's game server: answers the game's JSON-over-HTTP protocol on one endpoint ("ec" /
// "status" envelope, every action's members) and keeps its players in SQLite (a file, the
// default) or PostgreSQL ("postgresql://..."). Everything it knows lives in the database, so
// several processes can serve one PostgreSQL database side by side, and requests run side by side
// on a pool of connections.
//
// Tests run it in-process and can script the next answers of an action: a chosen "ec", a body
// without some member, a body that is not JSON, or an answer that comes late; and can have it
// keep the requests it received (bounded; off unless asked for).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

struct Options {
    // A SQLite file, ":memory:" for a throw-away store, or a PostgreSQL address
    // ("postgresql://user@host:port/dbname"; a password belongs in ~/.pgpass or PGPASSWORD).
    std::string dbPath = "gameserver.sqlite";
    std::string host = "127.0.0.1";
    int port = 8470;             // 0: any free port
    std::string path = "/game";  // the endpoint; POSTs to "/" are answered too
    bool verbose = false;        // one log line per request on standard output
    // Serving.
    int threads = 16;            // threads answering requests (a request's database work blocks its thread)
    int dbPool = 16;             // database connections (one for an in-memory SQLite database)
    int dbWaitMs = 3000;         // a request waits this long for a free connection, then fails
    int backlog = 1024;          // connections waiting to be accepted
    int maxConnections = 10000;  // open at once
    int readTimeoutMs = 5000;    // a request must arrive whole within this (and idle connections close)
    int maxBodyBytes = 256 * 1024;
    // Requests per second from one address (0: no limit) and the burst over it (0: twice that).
    double rateLimit = 50;
    double rateBurst = 0;
    // Session tokens: the login answer gives one; rank uploads and withdrawals need it.
    int tokenDays = 30;       // a token is good this long after the login that gave it
    bool checkTokens = true;  // false: tokens are given but never asked for
    // Runs: every rank upload carries the run of its game, which the server plays again before it
    // ranks anything (false: an upload without a run is ranked as sent; tests that set rankings
    // up). A secret mixed into each day's board, so that nobody can work out tomorrow's (empty:
    // the board of the day number, as a player without the server has it). The real-time check
    // of a day's ranked run (its attempt must have lasted its game time), off by default since
    // headless players play faster than real time.
    bool requireRuns = true;
    std::string dailySecret;
    bool checkWallClock = false;
    // Tests: keep the requests received (Requests()), the newest `recordLimit` of them.
    bool recordRequests = false;
    int recordLimit = 1000;
    // Game rules of the server (cash in the game's smallest unit).
    int videoCash = 10;                  // cash earned per watched rewarded video
    int maxTotalPay = 100000;            // all withdrawals of a player together
    int late = 1;                        // "getLate" answer
    int realname = 0;                    // "getAdId" answer
    std::string adid = "dev-ad-config";  // "getAdId" answer
    std::string gameConfigJson = R"({"interstitialInterval":60,"showRating":true})";
};

// A scripted answer: replaces the server's own answer to the next request(s) of an action.
struct ScriptedAnswer {
    std::string body;  // sent as it is
    int httpStatus = 200;
    int delayMs = 0;  // the answer waits this long (ends early when the server stops)
    int times = 1;    // how many requests it answers; <= 0: every request
};

// One request as the server received it.
struct ReceivedRequest {
    std::string action;  // empty when the body had none
    std::string body;    // byte for byte
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
};

class GameServer {
public:
    explicit GameServer(Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the store (brings its schema up to date); false with error() set when it cannot.
    bool Open();
    // The schema version of the open store.
    int SchemaVersion();
    // The store for a log line (a PostgreSQL address without its password).
    std::string StoreName() const;
    // Opens the store and starts listening on a thread; the bound port, or 0 on failure.
    int Start();
    // Blocks, serving until Stop (from another thread).
    bool Run();
    void Stop();
    int port() const;
    // "http://127.0.0.1:<port><path>".
    std::string Url() const;
    const std::string& error() const;

    void Script(const std::string& action, ScriptedAnswer answer);
    void ClearScripts();
    std::vector<ReceivedRequest> Requests() const;
    void ClearRequests();

    // Answers one request body (what the HTTP handler does), for tools and tests.
    std::string Handle(const std::string& body);

    // Development helpers (each borrows a connection of the pool).
    int PlayerCount();
    void SetRankValue(int playerid, const std::string& rankName, int value);
    void AddRankReward(int playerid, const std::string& rankName, int rankIndex, int rankValue, int cash,
                       const std::string& recordDate, const std::string& validDay);
    bool SetOpenId(int playerid, const std::string& openid);  // false: no such player, or the open id is taken
    // The stored player as the answer of getPlayerData would show it (all members); none when
    // the player does not exist.
    std::optional<std::string> PlayerJson(int playerid);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gameserver
