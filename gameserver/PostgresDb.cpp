// PostgreSQL connections through libpq: statements prepared once per connection, parameters
// sent apart from the SQL text.
#include <libpq-fe.h>

#include <cstring>
#include <map>

#include "Db.h"

namespace gameserver::db {
namespace {

// A statement or a connection attempt that takes longer than this fails, so a client is answered
// before its own time-out (10 s) even when the database hangs.
constexpr const char* kConnectTimeoutS = "3";
// Both are in milliseconds. The lock limit is the shorter one, so a wait for a lock ends with its
// own error before the statement limit strikes.
constexpr const char* kStatementTimeout = "SET statement_timeout = 5000; SET lock_timeout = 4000";

// Owns one libpq result, so that it is freed even when Check throws. Copying is barred because
// both copies would clear it.
class PgResult {
public:
    explicit PgResult(PGresult* r) : r_(r) {}
    ~PgResult() { PQclear(r_); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// One libpq session with the statements prepared on it. Failures leave as Error with a code chosen
// by Check, and healthy tells the pool whether the session can be lent again.
class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& url) {
        // Earlier keywords are defaults: values in the address win over them.
        const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
        const char* values[] = {kConnectTimeoutS, "tumblestack-gameserver", url.c_str(), nullptr};
        // The final 1 lets libpq expand dbname, so a whole URL given there is split into its
        // settings.
        conn_ = PQconnectdbParams(keys, values, 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
            while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
            // The destructor does not run when a constructor throws, and libpq wants even a failed
            // connection finished.
            PQfinish(conn_);
            conn_ = nullptr;
            throw Error(Error::Code::Lost, msg);
        }
        // The server's notices ("relation already exists, skipping") are no news to us.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        Script(kStatementTimeout);
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    Kind kind() const override { return Kind::Postgres; }

    // Parameters travel as text: the integer 42 is sent as "42", and a value that is neither
    // integer nor string stays a null pointer, which libpq sends as SQL NULL. Results come back as
    // text too, with a default-made cell for each NULL.
    Result Run(const Statement& s, std::initializer_list<Value> params) override {
        Prepare(s);
        // Sized once up front: growing the vector later could move short strings and leave
        // dangling pointers in ptrs.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> ptrs(params.size(), nullptr);
        size_t i = 0;
        for (const Value& v : params) {
            if (auto* n = std::get_if<std::int64_t>(&v)) {
                texts[i] = std::to_string(*n);
                ptrs[i] = texts[i].c_str();
            } else if (auto* t = std::get_if<std::string>(&v)) {
                // Points into the caller's list, which lives until the call is over.
                ptrs[i] = t->c_str();
            }
            ++i;
        }
        PgResult res(PQexecPrepared(conn_, s.name, static_cast<int>(ptrs.size()), ptrs.data(), nullptr, nullptr, 0));
        Check(res.get(), s.name);
        Result r;
        const int rows = PQntuples(res.get()), cols = PQnfields(res.get());
        r.rows.reserve(static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y) {
            Row row;
            row.cells.reserve(static_cast<size_t>(cols));
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(res.get(), y, c))
                    row.cells.emplace_back();
                else
                    row.cells.emplace_back(
                        std::string(PQgetvalue(res.get(), y, c), static_cast<size_t>(PQgetlength(res.get(), y, c))));
            }
            r.rows.push_back(std::move(row));
        }
        // Empty for statements that report no count, hence the test before converting; an insert
        // skipped by ON CONFLICT gives "0".
        const char* n = PQcmdTuples(res.get());
        r.affected = n && *n ? std::atoll(n) : 0;
        return r;
    }

    void Script(const std::string& sql) override {
        PgResult res(PQexec(conn_, sql.c_str()));
        Check(res.get(), "script");
    }

    // The flag makes no difference here: PostgreSQL gets a plain BEGIN either way.
    void Begin(bool) override { Script("BEGIN"); }
    void Commit() override { Script("COMMIT"); }
    // Does nothing on a dead connection or when no transaction is open, and drops the result
    // because nothing may be thrown from here.
    void Rollback() noexcept override {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            PQclear(PQexec(conn_, "ROLLBACK"));
    }
    bool healthy() const override { return conn_ && !lost_ && PQstatus(conn_) == CONNECTION_OK; }

private:
    // Prepares a statement at its first use on this connection. The key is the Statement's
    // address, so that object must outlive the connection. A rollback does not undo a prepare, so
    // the map stays right.
    void Prepare(const Statement& s) {
        if (prepared_.count(&s)) return;
        PgResult res(PQprepare(conn_, s.name, s.Text(Kind::Postgres), 0, nullptr));
        Check(res.get(), s.name);
        prepared_.emplace(&s, true);
    }

    void Check(PGresult* res, const char* what) {
        const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return;
        std::string msg = std::string(what) + ": " + (res ? PQresultErrorMessage(res) : PQerrorMessage(conn_));
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        // The connection is tested before the SQLSTATE, which may be missing when the link broke.
        if (PQstatus(conn_) != CONNECTION_OK) throw Error(Error::Code::Lost, msg);
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        // Unique violation; callers catch this code to notice a duplicate.
        if (state && std::strcmp(state, "23505") == 0) throw Error(Error::Code::Unique, msg);
        // Class 40 covers serialization failures and deadlocks; 55P03 and 57014 are what the lock
        // and statement limits set at connect produce.
        if (state && (std::strncmp(state, "40", 2) == 0 || std::strcmp(state, "55P03") == 0 || std::strcmp(state, "57014") == 0))
            throw Error(Error::Code::Busy, msg);
        // Connection-class errors and an administrator's shutdown: the connection is no use.
        if (state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0)) {
            // Remembered because libpq may still report the connection as good after such an
            // error; healthy then answers false and the pool drops it.
            lost_ = true;
            throw Error(Error::Code::Lost, msg);
        }
        throw Error(Error::Code::Other, msg);
    }

    PGconn* conn_ = nullptr;
    bool lost_ = false;
    std::map<const Statement*, bool> prepared_;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& url) { return std::make_unique<PostgresConnection>(url); }

}  // namespace gameserver::db
