#pragma once
// The game server's database connections: one interface over SQLite (a file, the embedded
// default) and PostgreSQL (a "postgresql://" address). Statements are named, written once with
// $1, $2, ... parameters (both stores read that form), prepared once per connection and always
// run with bound values: no text from a request is ever spliced into SQL.
//
// Adding a statement: declare a `db::Statement` next to the code that runs it (Store.cpp holds the
// game's) with a unique name and its SQL; give a `postgres` text only where the two dialects
// differ (FOR UPDATE, GREATEST, ...). Nothing else registers it: each connection prepares it on
// first use.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace gameserver::db {

enum class Kind { Sqlite, Postgres };

struct Statement {
    const char* name;                // unique among statements; PostgreSQL's prepared-statement name
    const char* sqlite;              // the SQL, parameters $1, $2, ...
    const char* postgres = nullptr;  // PostgreSQL's text when it differs
    const char* Text(Kind k) const { return k == Kind::Postgres && postgres ? postgres : sqlite; }
};

// A bound parameter: NULL, a whole number or a text.
using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
inline Value Opt(const std::optional<std::string>& v) { return v ? Value(*v) : Value(nullptr); }
inline Value Opt(const std::optional<int>& v) { return v ? Value(std::int64_t{*v}) : Value(nullptr); }

struct Row {
    std::vector<std::optional<std::string>> cells;
    bool IsNull(size_t i) const { return i >= cells.size() || !cells[i]; }
    std::string Text(size_t i) const { return IsNull(i) ? std::string() : *cells[i]; }
    std::optional<std::string> OptText(size_t i) const { return IsNull(i) ? std::nullopt : cells[i]; }
    std::int64_t Int64(size_t i) const;
    int Int(size_t i) const { return static_cast<int>(Int64(i)); }
};

struct Result {
    std::vector<Row> rows;
    std::int64_t affected = 0;  // rows changed by an INSERT, UPDATE or DELETE
};

// A failed statement. `lost` means the connection is gone (the database stopped or the network
// broke); the pool then drops the connection and opens a new one for a later request.
struct Error : std::runtime_error {
    enum class Code { Other, Lost, Unique, Busy };
    Code code;
    Error(Code c, const std::string& what) : std::runtime_error(what), code(c) {}
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual Kind kind() const = 0;
    // Runs one statement with its parameters; throws Error.
    virtual Result Run(const Statement& s, std::initializer_list<Value> params = {}) = 0;
    // Runs a script of statements without parameters (schema changes); throws Error.
    virtual void Script(const std::string& sql) = 0;
    // A transaction. `write`: it will change rows (SQLite takes its write lock at once, so two
    // writers never deadlock over a read lock they both hold).
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    // False once the connection is lost.
    virtual bool healthy() const = 0;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    Transaction(Connection& c, bool write) : c_(c) { c_.Begin(write); }
    ~Transaction() {
        if (!done_) c_.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        done_ = true;
        c_.Commit();
    }

private:
    Connection& c_;
    bool done_ = false;
};

bool IsPostgresUrl(const std::string& target);
// `target`: "postgresql://..." (or "postgres://..."), ":memory:", or a file name. Throws Error when
// the database cannot be reached.
std::unique_ptr<Connection> Open(const std::string& target);
// The target fit for a log line: a PostgreSQL address without its password.
std::string Describe(const std::string& target);

}  // namespace gameserver::db
