// tumblestack-gameserver: the game server. See gameserver/README.md.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GameServer.h"

namespace {

void Usage() {
    std::puts(
        "usage: tumblestack-gameserver [--db FILE|postgresql://...] [--port N] [--host ADDRESS] [--path /game]\n"
        "                              [--threads N] [--db-pool N] [--backlog N] [--max-connections N]\n"
        "                              [--read-timeout-ms N] [--max-body-bytes N] [--rate-limit N] [--rate-burst N]\n"
        "                              [--token-days N] [--quiet]\n"
        "                              [--daily-secret-file FILE] [--check-wall-clock] [--rank-without-runs]\n"
        "                              [--show-player ID] [--count-players] [--schema-version]\n"
        "                              [--bind-openid ID OPENID]\n"
        "                              [--add-rank-reward ID RANK_INDEX CASH RECORD_DATE VALID_DAY]\n"
        "Serves the game's protocol on http://127.0.0.1:PORT/PATH (default 8470, /game) and keeps its\n"
        "players in FILE (SQLite, default gameserver.sqlite, or $TUMBLESTACK_GAMESERVER_DB) or in a\n"
        "PostgreSQL database (its password in ~/.pgpass or PGPASSWORD, not in the address).\n"
        "--rate-limit: requests per second from one address (default 50; 0: none).\n"
        "--daily-secret-file: the first line of FILE is mixed into each day's board, so that nobody can\n"
        "work out a coming day's board (default: the board of the day number alone).\n"
        "--check-wall-clock: a day's ranked run must have taken its game time in real time.\n"
        "--rank-without-runs: rank uploads without a run as sent (development only).\n"
        "The other options act on the store and exit.");
}

// Accepts a decimal number only if it uses up the whole text: "12a" stops at the "a" and is
// refused, as is an empty text. `out` keeps its old value on failure, so a default survives.
bool ReadInt(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// A negative number has already been written to `out` when this returns false. The caller must not
// go on with it; main ends with a bad-argument message.
bool ReadCount(const char* s, int& out) { return ReadInt(s, out) && out >= 0; }

// !(v >= 0) also refuses NaN, and the upper bound refuses infinity, both of which strtod can read.
// 0 passes.
bool ReadRate(const char* s, double& out) {
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (!s[0] || *end || !(v >= 0) || v > 1e9) return false;
    out = v;
    return true;
}

}  // namespace

// Reads the options and one task, then either does that task on the store and exits, or serves
// until a signal comes. Status 2 means bad arguments or an unreadable secret file, 1 that the work
// itself failed.
int main(int argc, char** argv) {
    gameserver::Options options;
    options.verbose = true;
    // Read before the arguments, so --db wins over the environment; an empty variable keeps the
    // default.
    if (const char* db = std::getenv("TUMBLESTACK_GAMESERVER_DB"); db && *db) options.dbPath = db;
    // A single value, so if several task options are given the last one counts.
    enum class Task { Serve, Show, Count, Bind, Reward, Version } task = Task::Serve;
    int id = 0, rankIndex = 0, cash = 0;
    std::string openid, recordDate, validDay;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // True if n values follow the option. With too few, or with a value its reader refuses,
        // the branch does not match and the chain ends at "bad argument". Where the condition has
        // already parsed the value, the body only moves i past it.
        auto more = [&](int n) { return i + n < argc; };
        if (a == "--db" && more(1))
            options.dbPath = argv[++i];
        else if (a == "--port" && more(1) && ReadInt(argv[i + 1], options.port))
            ++i;
        else if (a == "--path" && more(1) && argv[i + 1][0] == '/')
            options.path = argv[++i];
        else if (a == "--host" && more(1))
            options.host = argv[++i];
        else if (a == "--threads" && more(1) && ReadCount(argv[i + 1], options.threads) && options.threads > 0)
            ++i;
        else if (a == "--db-pool" && more(1) && ReadCount(argv[i + 1], options.dbPool) && options.dbPool > 0)
            ++i;
        else if (a == "--backlog" && more(1) && ReadCount(argv[i + 1], options.backlog) && options.backlog > 0)
            ++i;
        else if (a == "--max-connections" && more(1) && ReadCount(argv[i + 1], options.maxConnections) &&
                 options.maxConnections > 0)
            ++i;
        else if (a == "--read-timeout-ms" && more(1) && ReadCount(argv[i + 1], options.readTimeoutMs) &&
                 options.readTimeoutMs > 0)
            ++i;
        else if (a == "--max-body-bytes" && more(1) && ReadCount(argv[i + 1], options.maxBodyBytes) && options.maxBodyBytes > 0)
            ++i;
        else if (a == "--rate-limit" && more(1) && ReadRate(argv[i + 1], options.rateLimit))
            ++i;
        else if (a == "--rate-burst" && more(1) && ReadRate(argv[i + 1], options.rateBurst))
            ++i;
        else if (a == "--token-days" && more(1) && ReadCount(argv[i + 1], options.tokenDays) && options.tokenDays > 0)
            ++i;
        else if (a == "--schema-version")
            task = Task::Version;
        else if (a == "--quiet")
            options.verbose = false;
        else if (a == "--show-player" && more(1) && ReadInt(argv[i + 1], id)) {
            task = Task::Show;
            ++i;
        } else if (a == "--count-players")
            task = Task::Count;
        else if (a == "--bind-openid" && more(2) && ReadInt(argv[i + 1], id)) {
            task = Task::Bind;
            openid = argv[i + 2];
            // Skips both values, or the loop would read them as options.
            i += 2;
        } else if (a == "--add-rank-reward" && more(5) && ReadInt(argv[i + 1], id) && ReadInt(argv[i + 2], rankIndex) &&
                   ReadInt(argv[i + 3], cash)) {
            task = Task::Reward;
            recordDate = argv[i + 4];
            validDay = argv[i + 5];
            i += 5;
        } else if (a == "--daily-secret-file" && more(1)) {
            // A file, not the command line: a command line is visible to every user of the machine.
            std::FILE* f = std::fopen(argv[++i], "r");
            char line[512] = {0};
            // An empty file fails here as well. fgets takes at most 511 characters, so a longer
            // first line is cut.
            if (!f || !std::fgets(line, sizeof line, f)) {
                if (f) std::fclose(f);
                std::fprintf(stderr, "tumblestack-gameserver: cannot read the daily secret from %s\n", argv[i]);
                return 2;
            }
            std::fclose(f);
            options.dailySecret = line;
            // Strips the line ending, so that a file with "\n", "\r\n" or no ending gives the same
            // secret.
            while (!options.dailySecret.empty() && (options.dailySecret.back() == '\n' || options.dailySecret.back() == '\r'))
                options.dailySecret.pop_back();
        } else if (a == "--check-wall-clock") {
            options.checkWallClock = true;
        } else if (a == "--rank-without-runs") {
            options.requireRuns = false;
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "tumblestack-gameserver: bad argument \"%s\"\n", a.c_str());
            Usage();
            return 2;
        }
    }

    gameserver::GameServer server(options);
    // The tasks below work on the store directly and need it open first. Serving goes through
    // Start further down, which reports its own failure.
    if (task != Task::Serve && !server.Open()) {
        std::fprintf(stderr, "tumblestack-gameserver: %s\n", server.error().c_str());
        return 1;
    }
    // Each task returns from its case; only Serve leaves the switch and goes on to the signals.
    switch (task) {
        case Task::Version: std::printf("%d\n", server.SchemaVersion()); return 0;
        case Task::Show: {
            auto p = server.PlayerJson(id);
            if (!p) {
                std::fprintf(stderr, "no player %d\n", id);
                return 1;
            }
            std::puts(p->c_str());
            return 0;
        }
        case Task::Count: std::printf("%d\n", server.PlayerCount()); return 0;
        case Task::Bind:
            // False covers both cases named in the message, and the two are not told apart.
            if (!server.SetOpenId(id, openid)) {
                std::fprintf(stderr, "no player %d, or another player holds that open id\n", id);
                return 1;
            }
            return 0;
        // The board is fixed to "week" here; the option has no value for it.
        case Task::Reward: server.AddRankReward(id, "week", rankIndex, 0, cash, recordDate, validDay); return 0;
        case Task::Serve: break;
    }

    // Ctrl-C and SIGTERM stop the server cleanly; every thread inherits the blocked mask. A shell
    // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Must come before Start: a thread made earlier would keep both signals unblocked, and their
    // default action could end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (!server.Start()) {
        std::fprintf(stderr, "tumblestack-gameserver: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("tumblestack-gameserver: serving %s, players in %s\n", server.Url().c_str(), server.StoreName().c_str());
    // Output to a pipe or a file is buffered, so without the flush a script waiting for this line
    // would not see it while the main thread sits in sigwait.
    std::fflush(stdout);
    int sig = 0;
    // A blocked signal that arrived during Start is still pending and is taken here at once. The
    // main thread does nothing else until then.
    sigwait(&set, &sig);
    std::printf("tumblestack-gameserver: stopping\n");
    server.Stop();
    return 0;
}
