#pragma once
// A pool of database connections shared by the server's threads: a request borrows one for its
// work and gives it back, so requests run side by side with no lock of the server's own around
// them. A connection that was lost is dropped and a new one opened for a later request; while the
// database cannot be reached, requests fail at once (after a short wait between attempts) and
// the log says so once, and once more when the database is back.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Db.h"

namespace gameserver::db {

class Pool {
public:
    using Log = std::function<void(const std::string&)>;
    // `size`: most connections open at once (an in-memory SQLite database has one, shared).
    Pool(std::string target, int size, Log log);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Opens the first connection and brings the schema up to date; false with `error` set when the
    // database cannot be reached or is newer than this server.
    bool Open(std::string& error);

    class Lease {
    public:
        Lease() = default;
        Lease(Pool* pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        Lease(Lease&& o) noexcept = default;
        Lease& operator=(Lease&& o) noexcept;
        ~Lease();
        explicit operator bool() const { return c_ != nullptr; }
        Connection& operator*() const { return *c_; }
        Connection* operator->() const { return c_.get(); }

    private:
        Pool* pool_ = nullptr;
        std::unique_ptr<Connection> c_;
    };

    // A connection, waiting up to `wait` for one to come free; an empty lease when none came or
    // the database cannot be reached.
    Lease Acquire(std::chrono::milliseconds wait);

    Kind kind() const { return kind_; }
    int size() const { return size_; }

private:
    void Return(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> Connect();

    const std::string target_;
    const int size_;
    const Kind kind_;
    Log log_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0;       // connections in use or idle
    int opening_ = 0;    // connections being opened (outside the lock)
    bool down_ = false;  // the last attempt to connect failed
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace gameserver::db
