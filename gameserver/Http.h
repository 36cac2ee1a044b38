#pragma once
// The game server's HTTP side, on Boost.Beast over Asio: every connection is a few kilobytes of
// state driven by a small set of threads (not a thread each), so idle or slow clients cost
// nothing but their socket and are cut off by their time-outs. A request is read whole, up to a
// bounded size, and answered by the handler; answers may wait (scripted answers of tests)
// without holding a thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8470;  // 0: any free port
    int threads = 8;
    int backlog = 1024;          // connections the system keeps waiting for an accept
    int maxConnections = 10000;  // open at once; more are closed at once
    int readTimeoutMs = 5000;    // a whole request (or the pause before the next one) within this
    int writeTimeoutMs = 10000;
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    // Requests per second from one address (0: no limit), and the burst allowed above that rate.
    double rateLimit = 0;
    double rateBurst = 0;      // 0: twice the rate
    bool keepHeaders = false;  // hand the request's headers to the handler
};

struct HttpRequest {
    std::string method;
    std::string target;
    std::string body;
    std::string contentType;
    std::string remote;                                        // the client's address
    std::vector<std::pair<std::string, std::string>> headers;  // with keepHeaders
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    int delayMs = 0;  // written this long after the handler returned
};

// Answers for what never reaches the handler (all carry the protocol's failure envelope).
struct HttpRefusals {
    std::string tooLarge;     // 413: the body is over the limit
    std::string malformed;    // 400: not an HTTP request
    std::string rateLimited;  // 429: over the address's rate
};

class HttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;
    HttpServer(HttpOptions options, HttpRefusals refusals, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts the threads; the bound port, or 0 with `error` set.
    int Start(std::string& error);
    // Closes the listening socket and every connection, and joins the threads.
    void Stop();
    // Blocks until Stop.
    void Wait();

    // Connections open now (for tests and the log).
    int connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace gameserver
