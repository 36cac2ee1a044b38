#pragma once
// What the game server's tests share: a fresh store of either kind, a server on it, requests as
// JSON, and server processes of the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Db.h"
#include "GameServer.h"
#include "TestPostgres.h"

extern char** environ;

namespace kit {

using Json = nlohmann::ordered_json;

enum class StoreKind { Sqlite, Postgres };

inline std::string KindName(const ::testing::TestParamInfo<StoreKind>& i) {
    return i.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

// A fresh, empty store: a SQLite file in a temporary folder, or a database of the private
// PostgreSQL. Removed when this goes.
class FreshStore {
public:
    explicit FreshStore(StoreKind kind) : kind_(kind) {
        if (kind == StoreKind::Postgres) {
            pg_ = std::make_unique<gameserver::testing::PostgresDatabase>();
            if (pg_->ok()) target_ = pg_->url();
            return;
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / "ts-gameserver-XXXXXX").string();
        if (mkdtemp(tmpl.data())) {
            dir_ = tmpl;
            target_ = dir_ + "/players.sqlite";
        }
    }
    ~FreshStore() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    bool ok() const { return !target_.empty(); }
    std::string why() const { return pg_ ? pg_->error() : "no temporary folder"; }
    const std::string& target() const { return target_; }
    StoreKind kind() const { return kind_; }
    // Runs SQL on the store directly (to set up what no request can, and to look).
    void Sql(const std::string& sql) const { gameserver::db::Open(target_)->Script(sql); }
    gameserver::db::Result Query(const char* sql) const {
        static thread_local int n = 0;
        const std::string name = "kit_query_" + std::to_string(++n);
        gameserver::db::Statement s{name.c_str(), sql};
        return gameserver::db::Open(target_)->Run(s);
    }
    long long Number(const char* sql) const {
        auto r = Query(sql);
        return r.rows.empty() ? -1 : r.rows[0].Int64(0);
    }

private:
    StoreKind kind_;
    std::unique_ptr<gameserver::testing::PostgresDatabase> pg_;
    std::string dir_, target_;
};

// A test over both stores: skipped on PostgreSQL when the tests run without the private one.
struct StoreTest : ::testing::TestWithParam<StoreKind> {
    std::unique_ptr<FreshStore> store;
    void SetUp() override {
        store = std::make_unique<FreshStore>(GetParam());
        if (!store->ok()) {
            if (GetParam() == StoreKind::Postgres && !std::getenv("TS_TEST_POSTGRES_DIR")) GTEST_SKIP() << store->why();
            FAIL() << store->why();
        }
    }
    gameserver::Options Opts() const {
        gameserver::Options o;
        o.dbPath = store->target();
        o.port = 0;
        // The action tests set rankings up with bare values; runs are checked in RunTest.
        o.requireRuns = false;
        return o;
    }
};

inline Json Call(gameserver::GameServer& s, const Json& req) {
    Json a = Json::parse(s.Handle(req.dump()), nullptr, false);
    return a.is_discarded() ? Json("not json") : a;
}

// A new player: its id and token.
struct Login {
    int id = 0;
    std::string token;
};
inline Login NewPlayer(gameserver::GameServer& s) {
    Json a = Call(s, {{"action", "login"}, {"playerid", 0}, {"packagename", "p"}, {"version", 100}, {"channel", "c"}});
    return {a.value("playerid", 0), a.value("token", std::string())};
}

inline std::string Status(const Json& a) {
    if (!a.is_object()) return "?";
    if (a.value("ec", -1) == 0) return "ok";
    return a.contains("status") ? a["status"].get<std::string>() : "ec";
}

// The real server program, on `target`, on a free port; stopped (SIGTERM, then SIGKILL) when this
// goes.
class ServerProcess {
public:
    ServerProcess(const std::string& target, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {TS_GAMESERVER_BIN, "--db", target, "--port", "0", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        out_ = out[0];
        // "tumblestack-gameserver: serving http://127.0.0.1:PORT/game, ..."
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pid_ && port_ == 0 && std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[512];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) break;
            text_.append(buf, static_cast<size_t>(n));
            const size_t at = text_.find("127.0.0.1:");
            if (at != std::string::npos) port_ = std::atoi(text_.c_str() + at + 10);
        }
    }
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    const std::string& output() const { return text_; }
    // Ends the process with `sig` (SIGKILL after five seconds); its exit status.
    int Stop(int sig) {
        if (!pid_) return -1;
        kill(pid_, sig);
        int status = 0;
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
        if (out_ >= 0) close(out_);
        out_ = -1;
        return status;
    }

private:
    pid_t pid_ = 0;
    int out_ = -1;
    int port_ = 0;
    std::string text_;
};

}  // namespace kit
