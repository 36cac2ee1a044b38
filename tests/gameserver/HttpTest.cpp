// The HTTP side under abuse: half-sent requests neither block others nor stay open, oversized
// bodies and floods from one address get the protocol's failure, and the test recorder is off
// unless asked for, and bounded.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "Kit.h"

namespace {

using kit::Json;

// A plain socket to the server, for what a well-behaved client would not send.
struct RawSocket {
    // -1 means not connected. The destructor then has nothing to close, and reads and writes on it
    // simply fail.
    int fd = -1;
    // Failure to connect does not throw; it only leaves fd at -1.
    explicit RawSocket(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{10, 0};  // no read waits for ever
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~RawSocket() {
        // Closing here also ends a request that was left half-sent.
        if (fd >= 0) close(fd);
    }
    // One blocking write for the whole text. The (void)! quiets the compiler's warning about an
    // ignored result.
    void Send(const std::string& s) const { (void)!write(fd, s.data(), s.size()); }
    // Everything until the server closes (or the 10 s guard).
    std::string ReadAll() const {
        std::string out;
        char buf[4096];
        // 0 when the server has closed, -1 on a time-out or error. Both end the loop, and what was
        // read before is still returned.
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        return out;
    }
};

// Returns what follows the blank line that ends the headers, as it came over the wire, or an empty
// string if there is no such line.
std::string Body(const std::string& http) {
    const size_t at = http.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : http.substr(at + 4);
}

// The store lives in memory, so each server starts empty and leaves no file behind. Port 0 lets
// the system pick a free port, which the tests then read from port().
gameserver::Options MemoryOptions() {
    gameserver::Options o;
    o.dbPath = ":memory:";
    o.port = 0;
    return o;
}

TEST(GameServerHttp, HalfSentRequestsNeitherBlockOthersNorStayOpen) {
    gameserver::Options o = MemoryOptions();
    // Two threads against 30 stalled connections: if each of those held a thread, the pool would
    // be used up at once.
    o.threads = 2;
    // Short, so that the server gives up on the stalled clients well within the 10 s guard of
    // RawSocket.
    o.readTimeoutMs = 300;
    gameserver::GameServer s(o);
    ASSERT_GT(s.Start(), 0) << s.error();
    // Many more stalled clients than threads: a header without its end, a body cut short.
    std::vector<std::unique_ptr<RawSocket>> stalled;
    for (int i = 0; i < 30; ++i) {
        stalled.push_back(std::make_unique<RawSocket>(s.port()));
        // Odd ones never send the blank line that ends the headers. Even ones announce 50 bytes of
        // body and send only 5.
        stalled.back()->Send(i % 2 ? "POST /game HTTP/1.1\r\nHost: x\r\n"
                                   : "POST /game HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"act");
    }
    // Connects after the stalled sockets, so the proper request has to get past all of them.
    httplib::Client c("127.0.0.1", s.port());
    c.set_read_timeout(5);
    auto res = c.Post("/game", R"({"action":"getLate","playerid":0})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["late"], 1);
    // The server closes them after its read time-out.
    for (auto& sock : stalled) EXPECT_EQ(sock->ReadAll(), "");
}

TEST(GameServerHttp, OversizedMalformedAndMisdirectedRequestsGetTheProtocolsFailure) {
    gameserver::Options o = MemoryOptions();
    // The bodies of 5000 bytes and 2 MiB below are both over this limit.
    o.maxBodyBytes = 1000;
    gameserver::GameServer s(o);
    ASSERT_GT(s.Start(), 0) << s.error();
    struct Case {
        std::string request;
        // The spaces around the number make it match the status line, as in "HTTP/1.1 413 ", and
        // not digits within some other text.
        const char* httpStatus;
    };
    // `huge` is 2 << 20, or 2097152 bytes. The chunked case announces `big` as 1388, which is 5000
    // in hex. The case with a length of 5000000000000 sends no body, so it must be refused on its
    // header alone.
    const std::string big(5000, 'x'), huge(2 << 20, 'x');
    const Case cases[] = {
        // Sent whole before the answer is read: the answer still arrives.
        {"POST /game HTTP/1.1\r\nContent-Length: " + std::to_string(huge.size()) + "\r\n\r\n" + huge, " 413 "},
        {"POST /game HTTP/1.1\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + big, " 413 "},
        {"POST /game HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n1388\r\n" + big + "\r\n0\r\n\r\n",
         " 413 "},
        {"POST /game HTTP/1.1\r\nContent-Length: 5000000000000\r\nConnection: close\r\n\r\n", " 413 "},
        {"HELLO\r\n\r\n", " 400 "},
        {"GET /game HTTP/1.1\r\nConnection: close\r\n\r\n", " 405 "},
        {"POST /other HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}", " 404 "},
        {"POST /game HTTP/1.1\r\nContent-Length: 8\r\nConnection: close\r\n\r\nnot json", " 200 "},
    };
    for (const auto& c : cases) {
        // A new connection for each case, because ReadAll reads until the server closes it.
        RawSocket sock(s.port());
        sock.Send(c.request);
        const std::string got = sock.ReadAll();
        // The request is cut to 60 characters in the message so that a failure does not print
        // megabytes.
        EXPECT_NE(got.find(c.httpStatus), std::string::npos) << c.request.substr(0, 60) << "\n" << got;
        // The body is the same in each case, even for the one answered with HTTP 200; only the
        // HTTP status tells them apart.
        EXPECT_EQ(Body(got), R"({"ec":1,"status":"-1"})") << c.request.substr(0, 60);
    }
    // And it still serves.
    httplib::Client c("127.0.0.1", s.port());
    // Id 0 makes a new player, so this reaches the store as well as the HTTP side.
    auto res = c.Post("/game", R"({"action":"login","playerid":0})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["ec"], 0);
}

TEST(GameServerHttp, AFloodFromOneAddressIsRefusedWithTheProtocolsFailure) {
    gameserver::Options o = MemoryOptions();
    o.rateLimit = 1;  // per second, with a burst of 5
    o.rateBurst = 5;
    gameserver::GameServer s(o);
    ASSERT_GT(s.Start(), 0) << s.error();
    httplib::Client c("127.0.0.1", s.port());
    std::vector<std::string> got;
    for (int i = 0; i < 8; ++i) {
        auto res = c.Post("/game", R"({"action":"getLate","playerid":0})", "application/json");
        ASSERT_TRUE(res);
        // Status and body are joined so that one comparison checks both.
        got.push_back(std::to_string(res->status) + " " + res->body);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], R"(200 {"ec":0,"late":1})");
    // Only the eighth answer is checked for refusal. At one per second, a slow run could let the
    // sixth or seventh through, but the eighth would need three seconds' worth of refill.
    EXPECT_EQ(got[7], R"(429 {"ec":1,"status":"-429"})");
}

TEST(GameServerHttp, TheRecorderIsOffUnlessAskedAndKeepsOnlyTheNewest) {
    for (bool record : {false, true}) {
        gameserver::Options o = MemoryOptions();
        o.recordRequests = record;
        // The limit is set in both rounds, so the empty list in the first comes from
        // recordRequests alone.
        o.recordLimit = 3;
        gameserver::GameServer s(o);
        ASSERT_GT(s.Start(), 0) << s.error();
        httplib::Client c("127.0.0.1", s.port());
        // The playerid numbers the requests 0 to 4, so the bodies show which were kept.
        for (int i = 0; i < 5; ++i)
            c.Post("/game", R"({"action":"getLate","playerid":)" + std::to_string(i) + "}", "application/json");
        auto got = s.Requests();
        if (!record) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // Fatal on purpose: front() and back() need a list that is not empty.
        ASSERT_EQ(got.size(), 3u);
        // Oldest first: of 0 to 4 with a limit of 3, requests 2, 3 and 4 remain.
        EXPECT_EQ(got.front().body, R"({"action":"getLate","playerid":2})");
        EXPECT_EQ(got.back().body, R"({"action":"getLate","playerid":4})");
        EXPECT_EQ(got.back().contentType, "application/json");
    }
}

}  // namespace
