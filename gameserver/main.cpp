// tumblestack-gameserver: the development game server. See README.md ("Development game server").
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GameServer.h"

namespace {

void Usage() {
    std::puts(
        "usage: tumblestack-gameserver [--db FILE] [--port N] [--path /game] [--quiet]\n"
        "                              [--show-player ID] [--count-players]\n"
        "                              [--bind-openid ID OPENID]\n"
        "                              [--add-rank-reward ID RANK_INDEX CASH RECORD_DATE VALID_DAY]\n"
        "Serves the game's protocol on http://127.0.0.1:PORT/PATH (default 8470, /game) and keeps\n"
        "its players in FILE (default gameserver.sqlite). The other options act on the store and exit.");
}

bool ReadInt(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    gameserver::Options options;
    options.verbose = true;
    enum class Task { Serve, Show, Count, Bind, Reward } task = Task::Serve;
    int id = 0, rankIndex = 0, cash = 0;
    std::string openid, recordDate, validDay;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto more = [&](int n) { return i + n < argc; };
        if (a == "--db" && more(1))
            options.dbPath = argv[++i];
        else if (a == "--port" && more(1) && ReadInt(argv[i + 1], options.port))
            ++i;
        else if (a == "--path" && more(1) && argv[i + 1][0] == '/')
            options.path = argv[++i];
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
            i += 2;
        } else if (a == "--add-rank-reward" && more(5) && ReadInt(argv[i + 1], id) && ReadInt(argv[i + 2], rankIndex) &&
                   ReadInt(argv[i + 3], cash)) {
            task = Task::Reward;
            recordDate = argv[i + 4];
            validDay = argv[i + 5];
            i += 5;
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
    switch (task) {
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
            if (!server.SetOpenId(id, openid)) {
                std::fprintf(stderr, "no player %d, or another player holds that open id\n", id);
                return 1;
            }
            return 0;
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
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (!server.Start()) {
        std::fprintf(stderr, "tumblestack-gameserver: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("tumblestack-gameserver: serving %s, players in %s\n", server.Url().c_str(), options.dbPath.c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&set, &sig);
    std::printf("tumblestack-gameserver: stopping\n");
    server.Stop();
    return 0;
}
