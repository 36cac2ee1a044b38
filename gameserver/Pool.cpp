/*
 * Lends database connections and takes them back when a Lease is destroyed or reassigned. Acquire
 * prefers an idle connection, opens one while the count allows it and otherwise waits for Return
 * to signal freed_. One mutex guards the counts, the idle list and the down state, but it is
 * released while connecting so that a slow attempt does not block the others. A Lease holds a
 * plain pointer to its pool and must not outlive it.
 */
#include "Pool.h"

#include "Schema.h"

namespace gameserver::db {
namespace {

// After a failed attempt to connect, requests fail at once for this long before the next try.
constexpr auto kRetryAfter = std::chrono::milliseconds(250);

}  // namespace

// An in-memory SQLite database belongs to its one connection, and a second would see different
// tables, so such a target gets a size of 1 whatever was asked.
Pool::Pool(std::string target, int size, Log log)
    : target_(std::move(target)),
      size_(target_ == ":memory:" || target_.empty() ? 1 : std::max(1, size)),
      kind_(IsPostgresUrl(target_) ? Kind::Postgres : Kind::Sqlite),
      log_(std::move(log)) {}

Pool::~Pool() = default;

bool Pool::Open(std::string& error) {
    try {
        auto c = db::Open(target_);
        Migrate(*c);
        std::lock_guard lock(mutex_);
        ++open_;
        idle_.push_back(std::move(c));
        return true;
    } catch (const Error& e) {
        error = e.what();
        return false;
    }
}

// Must be called with mutex_ released, because it locks it to record the outcome.
std::unique_ptr<Connection> Pool::Connect() {
    try {
        auto c = db::Open(target_);
        std::lock_guard lock(mutex_);
        if (down_) {
            down_ = false;
            if (log_) log_("database reachable again: " + Describe(target_));
        }
        return c;
    } catch (const Error& e) {
        std::lock_guard lock(mutex_);
        retryAt_ = std::chrono::steady_clock::now() + kRetryAfter;
        if (!down_) {
            down_ = true;
            if (log_) log_(std::string("database unreachable, answering failures until it is back: ") + e.what());
        }
        return nullptr;
    }
}

Pool::Lease Pool::Acquire(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
        // Attempts in progress count too: with a size of 8, 6 open and 2 opening, no further one
        // starts.
        if (open_ + opening_ < size_) {
            if (down_ && std::chrono::steady_clock::now() < retryAt_) return {};
            ++opening_;
            lock.unlock();
            auto c = Connect();
            lock.lock();
            --opening_;
            if (!c) {
                freed_.notify_one();
                return {};
            }
            ++open_;
            return Lease(this, std::move(c));
        }
        // A connection returned just as the time ran out is still taken by the next turn of the
        // loop.
        if (freed_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty()) return {};
    }
}

void Pool::Return(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(mutex_);
        if (c->healthy()) {
            idle_.push_back(std::move(c));
        } else {
            --open_;
            if (!down_) {
                down_ = true;
                // Now, without kRetryAfter, so the next Acquire may reconnect immediately.
                retryAt_ = std::chrono::steady_clock::now();
                if (log_) log_("database connection lost, answering failures until it is back");
            }
            // Every idle connection went the same way: drop them now instead of failing one
            // request each.
            if (kind_ == Kind::Postgres) {
                open_ -= static_cast<int>(idle_.size());
                idle_.clear();
            }
        }
    }
    // A lost connection (in `c`) closes here, outside the lock.
    freed_.notify_one();
}

Pool::Lease& Pool::Lease::operator=(Lease&& o) noexcept {
    if (this != &o) {
        // The held connection goes back before it is replaced; otherwise it would be closed while
        // still counted in open_.
        if (pool_ && c_) pool_->Return(std::move(c_));
        pool_ = o.pool_;
        c_ = std::move(o.c_);
    }
    return *this;
}

Pool::Lease::~Lease() {
    if (pool_ && c_) pool_->Return(std::move(c_));
}

}  // namespace gameserver::db
