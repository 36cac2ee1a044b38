/*
 * Serves HTTP requests through one asynchronous accept loop and one Connection object per client.
 * A connection goes from reading to the rate check, the handler, an optional delay and the write,
 * then reads again or lingers and closes; its pending operation holds the shared pointer that
 * keeps it alive. Each connection runs on a strand of its own, so its fields need no lock, while
 * the rate limiter and the count of open connections are shared by the threads. Start must succeed
 * before requests are served, and after Stop the server cannot be started again.
 */
#include "Http.h"

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace gameserver {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr const char* kJson = "application/json;charset=utf-8";

// Token buckets per client address, in shards so that threads seldom wait for each other. A
// shard forgets addresses that have been quiet for a minute once it holds many.
class RateLimiter {
public:
    // Without a burst, twice the rate is used: a rate of 10 gives buckets of 20 tokens.
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst > 0 ? burst : 2 * rate) {}
    bool enabled() const { return rate_ > 0; }

    // Takes one token from the address's bucket after adding what the time since its last request
    // earned. With a rate of 10 and a burst of 20, a bucket at 0.5 tokens holds 3.5 after 0.3
    // seconds, so the request passes and 2.5 remain.
    bool Allow(const std::string& address) {
        if (!enabled()) return true;
        Shard& s = shards_[std::hash<std::string>{}(address) % shards_.size()];
        const auto now = Clock::now();
        std::lock_guard lock(s.mutex);
        // Runs before the bucket is looked up, since a sweep afterwards could erase the very entry
        // in use.
        if (s.buckets.size() > kForgetAbove) Forget(s, now);
        auto [it, fresh] = s.buckets.try_emplace(address, Bucket{burst_, now});
        Bucket& b = it->second;
        if (!fresh) {
            const double seconds = std::chrono::duration<double>(now - b.last).count();
            b.tokens = std::min(burst_, b.tokens + seconds * rate_);
            // Moved on for refused requests too; otherwise the same stretch of time would be
            // credited twice.
            b.last = now;
        }
        if (b.tokens < 1) return false;
        b.tokens -= 1;
        return true;
    }

private:
    static constexpr size_t kForgetAbove = 4096;
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    // The caller holds the shard's mutex. With the default burst a bucket is full again after two
    // quiet seconds, so dropping it after a minute loses nothing: a new one starts full as well.
    static void Forget(Shard& s, Clock::time_point now) {
        for (auto it = s.buckets.begin(); it != s.buckets.end();)
            it = now - it->second.last > std::chrono::minutes(1) ? s.buckets.erase(it) : std::next(it);
    }
    double rate_, burst_;
    std::array<Shard, 16> shards_;
};

}  // namespace

struct HttpServer::Impl {
    HttpOptions options;
    HttpRefusals refusals;
    Handler handler;
    RateLimiter limiter;
    // Raised and lowered by Connection's constructor and destructor, on whichever thread they run.
    std::atomic<int> open{0};
    std::mutex waitMutex;
    std::condition_variable stoppedCv;
    bool stopped = false;
    // Declared after what the connections use; Stop destroys them, which ends every connection.
    std::unique_ptr<net::io_context> io;
    // Comes after io, so that default destruction ends the acceptor before the context it refers
    // to.
    std::unique_ptr<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;

    // limiter and io read the member options, because the parameter o has been moved from by then;
    // options must stay declared ahead of them.
    Impl(HttpOptions o, HttpRefusals r, Handler h)
        : options(std::move(o)),
          refusals(std::move(r)),
          handler(std::move(h)),
          limiter(options.rateLimit, options.rateBurst),
          io(std::make_unique<net::io_context>(std::max(1, options.threads))),
          acceptor(std::make_unique<tcp::acceptor>(*io)) {}

    void Accept();
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpServer::Impl& server)
        : stream_(std::move(socket)), delay_(stream_.get_executor()), server_(server) {
        // A client that has already gone has no remote address; the error code form keeps that
        // from throwing and leaves remote_ empty.
        beast::error_code ec;
        auto ep = stream_.socket().remote_endpoint(ec);
        if (!ec) remote_ = ep.address().to_string();
        ++server_.open;
    }
    ~Connection() { --server_.open; }

    // Starts one request. A Beast parser serves a single message, so each round builds a new one,
    // while buffer_ is kept because it may already hold the start of the next request.
    void Read() {
        parser_.emplace();
        parser_->body_limit(server_.options.maxBodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(server_.options.maxHeaderBytes));
        stream_.expires_after(std::chrono::milliseconds(server_.options.readTimeoutMs));
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Connection::OnRead, shared_from_this()));
    }

private:
    void OnRead(beast::error_code ec, std::size_t) {
        // The rest of the request is still unread, so no other request can follow on this
        // connection; passing false leads to Linger after the write.
        if (ec == http::error::body_limit || ec == http::error::header_limit)
            return Answer(413, server_.refusals.tooLarge, false, 0);
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted ||
            ec == net::error::connection_reset || ec == net::error::eof)
            return Close();
        if (ec) return Answer(400, server_.refusals.malformed, false, 0);

        auto& req = parser_->get();
        const bool keepAlive = req.keep_alive();
        // Checked once the request has been read whole, so the stream stays in step and a refused
        // client may keep its connection.
        if (!server_.limiter.Allow(remote_)) return Answer(429, server_.refusals.rateLimited, keepAlive, 0);

        HttpRequest r;
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        r.contentType = std::string(req[http::field::content_type]);
        r.remote = remote_;
        if (server_.options.keepHeaders)
            for (const auto& f : req) r.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
        r.body = std::move(req.body());
        HttpAnswer a;
        // The handler occupies an io thread until it returns. A std::exception from it costs this
        // request a 500, not the thread.
        try {
            a = server_.handler(r);
        } catch (const std::exception&) {
            a.status = 500;
            a.body = server_.refusals.malformed;
        }
        Answer(a.status, std::move(a.body), keepAlive, a.delayMs);
    }

    // Fills res_, which is a member because the asynchronous write still reads it after this call
    // has returned.
    void Answer(int status, std::string body, bool keepAlive, int delayMs) {
        res_ = {};
        res_.version(11);
        res_.result(static_cast<unsigned>(status));
        res_.set(http::field::content_type, kJson);
        // Set after the version, which decides how keep-alive is expressed in the headers.
        res_.keep_alive(keepAlive);
        res_.body() = std::move(body);
        // Needs the final body, since it derives Content-Length from it.
        res_.prepare_payload();
        if (delayMs > 0) {
            // The connection's time-out would cut the wait short.
            stream_.expires_never();
            delay_.expires_after(std::chrono::milliseconds(delayMs));
            delay_.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec) self->Write();
            });
            return;
        }
        Write();
    }

    void Write() {
        stream_.expires_after(std::chrono::milliseconds(server_.options.writeTimeoutMs));
        http::async_write(stream_, res_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            // The next read begins only after the write has finished, so res_ is not overwritten
            // while it is being sent.
            if (!self->res_.keep_alive()) return self->Linger();
            self->Read();
        });
    }

    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.socket().close(ec);
    }

    // After a last answer: stop sending and read what the client still sends (the rest of an
    // oversized body) for a moment before closing, so that closing with unread bytes does not
    // reset the connection before the client has read the answer.
    void Linger() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        // Drain does not renew this deadline, so the whole linger lasts about a second however
        // much the client sends.
        stream_.expires_after(std::chrono::seconds(1));
        Drain();
    }
    void Drain() {
        stream_.async_read_some(net::buffer(drain_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            self->Drain();
        });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> res_;
    net::steady_timer delay_;
    std::array<char, 4096> drain_{};
    HttpServer::Impl& server_;
    std::string remote_;
};

}  // namespace

void HttpServer::Impl::Accept() {
    // The new socket gets its own strand, which keeps that connection's handlers from overlapping
    // although several threads run the context.
    acceptor->async_accept(net::make_strand(*io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
        if (!ec) {
            // One accept is pending at a time, so no other accept can raise the count between this
            // check and the Connection constructor.
            if (open.load() >= options.maxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                // The pending read takes over ownership from this temporary pointer.
                std::make_shared<Connection>(std::move(socket), *this)->Read();
            }
        }
        Accept();
    });
}

HttpServer::HttpServer(HttpOptions options, HttpRefusals refusals, Handler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(refusals), std::move(handler))) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start(std::string& error) {
    Impl& s = *impl_;
    beast::error_code ec;
    auto address = net::ip::make_address(s.options.host, ec);
    if (ec) {
        error = "bad address " + s.options.host;
        return 0;
    }
    if (!s.io) {
        error = "the server was stopped";
        return 0;
    }
    tcp::endpoint ep(address, static_cast<unsigned short>(s.options.port));
    s.acceptor->open(ep.protocol(), ec);
    if (!ec) s.acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor->bind(ep, ec);
    if (!ec) s.acceptor->listen(s.options.backlog, ec);
    if (ec) {
        error = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port) + ": " + ec.message();
        beast::error_code ignored;
        // Closed so that a later Start can open it again.
        s.acceptor->close(ignored);
        return 0;
    }
    // With port 0 the system picks one, so the real number is read back from the socket.
    const int port = s.acceptor->local_endpoint().port();
    // Queued before the threads start, because run returns at once when the context has no work.
    s.Accept();
    for (int i = 0; i < std::max(1, s.options.threads); ++i) s.threads.emplace_back([&s] { s.io->run(); });
    return port;
}

// May be called again, as the destructor does after an explicit Stop; the second call finds io
// empty. It joins the io threads, so it must not be called from one of them, for instance from the
// handler.
void HttpServer::Stop() {
    Impl& s = *impl_;
    if (s.io) {
        s.io->stop();
        for (auto& t : s.threads)
            if (t.joinable()) t.join();
        s.threads.clear();
        // No thread runs now: closing the listener and destroying the context ends every
        // connection and every waiting answer.
        s.acceptor.reset();
        s.io.reset();
    }
    {
        // Set under the mutex, so that a Wait between its test and its sleep cannot miss the
        // notification.
        std::lock_guard lock(s.waitMutex);
        s.stopped = true;
    }
    s.stoppedCv.notify_all();
}

void HttpServer::Wait() {
    std::unique_lock lock(impl_->waitMutex);
    impl_->stoppedCv.wait(lock, [this] { return impl_->stopped; });
}

int HttpServer::connections() const { return impl_->open.load(); }

}  // namespace gameserver
