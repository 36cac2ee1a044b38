#pragma once
// Tests against the private PostgreSQL that CTest starts (gameserver/private-postgres.sh, its
// folder in TS_TEST_POSTGRES_DIR): each test gets a database of its own, dropped afterwards.
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace gameserver::testing {

// The private cluster's address; empty when the tests run without one (by hand). `why` says why.
inline std::string PostgresAdminUrl(std::string* why = nullptr) {
    const char* dir = std::getenv("TS_TEST_POSTGRES_DIR");
    if (!dir || !*dir) {
        if (why) *why = "TS_TEST_POSTGRES_DIR is not set (CTest sets it and starts the database)";
        return {};
    }
    std::ifstream in(std::string(dir) + "/url");
    std::string url;
    std::getline(in, url);
    if (url.empty()) {
        if (why) *why = std::string("no private PostgreSQL running in ") + dir + " (its start failed?)";
        return {};
    }
    setenv("PGPASSFILE", (std::string(dir) + "/pgpass").c_str(), 1);
    return url;
}

inline bool PostgresCommand(const std::string& adminUrl, const std::string& sql, std::string* error = nullptr) {
    PGconn* c = PQconnectdb(adminUrl.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok && error) *error = PQresultErrorMessage(r);
        PQclear(r);
    } else if (error) {
        *error = PQerrorMessage(c);
    }
    PQfinish(c);
    return ok;
}

// A fresh, empty database on the private cluster, dropped when this goes.
class PostgresDatabase {
public:
    PostgresDatabase() {
        admin_ = PostgresAdminUrl(&error_);
        if (admin_.empty()) return;
        static std::atomic<int> counter{0};
        std::random_device rd;
        name_ = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
        if (!PostgresCommand(admin_, "CREATE DATABASE " + name_, &error_)) {
            name_.clear();
            return;
        }
        url_ = admin_.substr(0, admin_.rfind('/') + 1) + name_;
    }
    ~PostgresDatabase() {
        if (!name_.empty()) PostgresCommand(admin_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool ok() const { return !url_.empty(); }
    const std::string& url() const { return url_; }
    const std::string& error() const { return error_; }
    // Runs SQL on this database (test set-up and checks).
    bool Exec(const std::string& sql, std::string* error = nullptr) const { return PostgresCommand(url_, sql, error); }

private:
    std::string admin_, name_, url_, error_;
};

}  // namespace gameserver::testing
