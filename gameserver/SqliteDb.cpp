// SQLite connections: WAL journal, so readers never wait for the writer; writers of several
// connections or processes take turns through a short busy wait.
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <thread>

#include "Db.h"

namespace gameserver::db {
namespace {

// A writer that finds the database locked waits in short steps, up to this long.
constexpr auto kBusyWait = std::chrono::seconds(5);

// The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067
// & 0xff is 19, SQLITE_CONSTRAINT. Without the mask no extended code would match a case.
Error::Code CodeOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CONSTRAINT: return Error::Code::Unique;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Error::Code::Busy;
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB: return Error::Code::Lost;
        default: return Error::Code::Other;
    }
}

// One handle with its own statements and wait clock. It is opened with NOMUTEX, so SQLite does no
// locking of its own and two threads must not use it at once.
class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // A failed open can still hand back a handle, which holds the message and has to be closed
        // here: the destructor does not run when a constructor throws.
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(Error::Code::Lost, msg);
        }
        sqlite3_busy_handler(db_, &SqliteConnection::Busy, this);
        sqlite3_extended_result_codes(db_, 1);
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a handle that still has some.
        for (auto& [s, stmt] : prepared_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    Kind kind() const override { return Kind::Sqlite; }

    Result Run(const Statement& s, std::initializer_list<Value> params) override {
        sqlite3_stmt* stmt = Prepare(s);
        int i = 0;
        char name[16];
        for (const Value& v : params) {
            ++i;
            // SQLite takes "$1" as a name and numbers names by first appearance, so the place is
            // looked up. In player_count_login $2 comes first and gets index 1, while $1 comes
            // last and gets 4.
            std::snprintf(name, sizeof name, "$%d", i);
            const int idx = sqlite3_bind_parameter_index(stmt, name);
            if (idx == 0) continue;  // a parameter the text does not use
            if (std::holds_alternative<std::nullptr_t>(v))
                sqlite3_bind_null(stmt, idx);
            else if (auto* n = std::get_if<std::int64_t>(&v))
                sqlite3_bind_int64(stmt, idx, *n);
            else {
                const auto& t = std::get<std::string>(v);
                sqlite3_bind_text(stmt, idx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        Result r;
        // Gives this statement a full kBusyWait of its own.
        busySince_.reset();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            const int n = sqlite3_column_count(stmt);
            row.cells.reserve(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.cells.emplace_back();
                } else {
                    // The text is fetched before its length, since fetching may convert the cell
                    // (a number to text) and change the byte count.
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.cells.emplace_back(std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            r.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            // The message is copied before the reset. The statement stays in the cache, so it must
            // be reset even on failure, or the next Run would find it half done.
            const std::string msg = std::string(s.name) + ": " + sqlite3_errmsg(db_);
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            throw Error(CodeOf(rc), msg);
        }
        // Counts the last INSERT, UPDATE or DELETE on this connection; a SELECT leaves the older
        // count standing, so `affected` means something for writes only.
        r.affected = sqlite3_changes(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return r;
    }

    void Script(const std::string& sql) override {
        char* msg = nullptr;
        busySince_.reset();
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            std::string text = msg ? msg : "sqlite error";
            sqlite3_free(msg);
            throw Error(CodeOf(rc), text);
        }
    }

    // IMMEDIATE takes the write lock at the start, where Busy can wait for it. A transaction that
    // has read first and then wants to write can fail as busy without any wait.
    void Begin(bool write) override { Script(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    void Commit() override { Script("COMMIT"); }
    void Rollback() noexcept override {
        // SQLite ends the transaction itself after some errors; autocommit is then on again and
        // there is nothing left to roll back.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool healthy() const override { return db_ != nullptr; }

private:
    sqlite3_stmt* Prepare(const Statement& s) {
        // The key is the Statement's address, so a Statement must outlive the connection; another
        // one at a reused address would run the old SQL.
        auto it = prepared_.find(&s);
        if (it != prepared_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, s.Text(Kind::Sqlite), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw Error(Error::Code::Other, std::string("cannot prepare ") + s.name + ": " + sqlite3_errmsg(db_));
        prepared_.emplace(&s, stmt);
        return stmt;
    }

    // Called while another connection holds the write lock: wait a little and try again.
    static int Busy(void* self, int) {
        auto* c = static_cast<SqliteConnection*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (!c->busySince_) c->busySince_ = now;
        // Returning 0 gives up: the waiting call fails with SQLITE_BUSY, which CodeOf turns into
        // Busy.
        if (now - *c->busySince_ > kBusyWait) return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return 1;
    }

    sqlite3* db_ = nullptr;
    std::map<const Statement*, sqlite3_stmt*> prepared_;
    // Time of the first wait of the current statement or script; empty while it has not waited.
    std::optional<std::chrono::steady_clock::time_point> busySince_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

}  // namespace gameserver::db
