/*
 * Runs TimeManager against a loopback HTTPS server whose Date header each test chooses, then
 * checks its week, duration and time stamp helpers. DateServer writes a TestCert, serves from its
 * own thread and replies with whatever Answer stored last. A network test passes a URL to
 * SetTimeSource, calls Initialize, runs one frame to send the first request, and lets
 * WaitRefreshes step frames until enough refreshes are done. TimeManager is reached through static
 * calls, so these tests set their source again before each Initialize.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include "time/ZoneScope.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/DateTime.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "services/time/TimeManager.h"

using engine::DateTime;
using VektaFramework::TimeManager;
namespace fs = std::filesystem;

namespace {

// A self-signed certificate for 127.0.0.1, written to a temporary folder.
struct TestCert {
    fs::path dir, cert, key;
    TestCert() {
        // The process id keeps test processes that run side by side apart. Two TestCert objects in
        // one process would share this folder, and the first one destroyed would delete it for
        // both, so keep one alive at a time.
        dir = fs::temp_directory_path() / ("ts-time-cert-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        cert = dir / "cert.pem";
        key = dir / "key.pem";
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x = X509_new();
        // X.509 counts versions from zero: 2 means v3, the version that allows the extensions
        // added below.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Validity starts an hour ago, so a certificate made just now is not rejected as not yet
        // valid.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // The client connects to an address rather than a host name, so the address has to appear
        // as an IP entry in the alternative names.
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers every field and extension set above.
        X509_sign(x, pkey, EVP_sha256());
        FILE* f = std::fopen(cert.c_str(), "wb");
        PEM_write_X509(f, x);
        std::fclose(f);
        f = std::fopen(key.c_str(), "wb");
        // No cipher and no passphrase: the key is stored in plain PEM, so the server can load it
        // unattended.
        PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
    ~TestCert() {
        // With an error code, a failed removal is ignored instead of throwing a filesystem error
        // out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// An HTTPS server on 127.0.0.1 that answers every GET with a chosen status and "Date" header.
struct DateServer {
    // Must stay declared before server: members are built in this order, and the server is
    // constructed from the files this one writes.
    TestCert cert;
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    // Guards status, date and hits, which the request handler and the test thread both touch.
    std::mutex m;
    int status = 200;
    std::string date;  // empty: no Date header
    int hits = 0;

    DateServer() : server(cert.cert.c_str(), cert.key.c_str()) {
        server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            ++hits;
            res.status = status;
            if (!date.empty()) res.set_header("Date", date);
            res.set_content("hello", "text/plain");
        });
        server.set_keep_alive_max_count(1);  // one request per connection: stopping never waits
        // Binding here, before the thread starts, means the port chosen by the system is already
        // known when Url is first called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DateServer() {
        // The stop ends the listening call so that the join can return; the thread must be gone
        // before the members it uses are destroyed.
        server.stop();
        thread.join();
    }
    // Sets both values under one lock, so a reply never pairs the new status with the old date.
    void Answer(int s, std::string d) {
        std::lock_guard<std::mutex> lock(m);
        status = s;
        date = std::move(d);
    }
    int Hits() {
        std::lock_guard<std::mutex> lock(m);
        return hits;
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }
};

// Runs frames (giving the background transfer real time) until the service completed `n` refreshes.
bool WaitRefreshes(engine::Driver& d, int n) {
    return d.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // At least n, because the count may already have moved past n when it is checked.
            return TimeManager::Instance()->refreshCount() >= n;
        },
        5000);
}

// A loopback port that nothing listens on (bound once, then closed).
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reports which one it was.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

double SecondsFromDevice() { return std::abs((TimeManager::Now() - DateTime::Now()).TotalSeconds()); }

TEST(TimeManagerTest, TheDateHeaderOfTheServerSetsNowInLocalTime) {
    // POSIX zone strings count hours west of Greenwich, which is why the sign is minus for a zone
    // ahead of UTC.
    ZoneScope zone("CST-8");  // UTC+8
    DateServer server;
    struct Case {
        int status;
        const char* date;
        // True where one of the two header forms must match. The UTC row is false yet still ends
        // at the server's time, so the checks below pick it out by its text.
        bool fromServer;
    } cases[] = {
        {200, "Sun, 06 Nov 1994 08:49:37 GMT", true},
        {200, "Sun, 06 Nov 1994 16:49:37 +0800", true},     // numeric offset
        {200, "Sun, 06 Nov 1994 08:49:37 GMT+0000", true},  // "GMT" removed, offset form
        {200, "Sun, 06 Nov 1994 08:49:37 UTC", false},      // neither form: the general parser reads it as UTC
        {200, "not a date", false},
        {200, "", false},                               // no Date header
        {500, "Sun, 06 Nov 1994 08:49:37 GMT", false},  // error status
    };
    for (const auto& c : cases) {
        engine::Driver d;
        server.Answer(c.status, c.date);
        TimeManager::SetTimeSource(server.Url(), server.cert.cert.string());
        TimeManager::Initialize();
        // No frame has run yet, so Now must be back on the device time; a server time left over
        // from the previous case would fail here.
        ASSERT_LT(SecondsFromDevice(), 1.0) << c.date;
        d.Frame();  // start step: the first request goes out
        ASSERT_TRUE(WaitRefreshes(d, 1)) << c.date;
        if (c.fromServer) {
            // 08:49:37 GMT is 16:49:37 at UTC+8, and 16:49:37 +0800 names the same instant, so one
            // expected value serves all these rows.
            EXPECT_EQ(TimeManager::Now(), DateTime(1994, 11, 6, 16, 49, 37)) << c.date << " -> " << TimeManager::Now().ToString();
            EXPECT_EQ(TimeManager::Now().Kind(), engine::DateTimeKind::Local);
        } else if (std::string(c.date) == "Sun, 06 Nov 1994 08:49:37 UTC") {
            EXPECT_EQ(TimeManager::Now(), DateTime(1994, 11, 6, 16, 49, 37)) << c.date;
        } else {
            // Answers that cannot be used must leave Now on the device time.
            EXPECT_LT(SecondsFromDevice(), 2.0) << c.date << " -> " << TimeManager::Now().ToString();
        }
    }
    // One request for each of the seven cases is the minimum; the service may ask again while a
    // case is still running.
    EXPECT_GE(server.Hits(), 7);
}

TEST(TimeManagerTest, NowStepsOncePerRefreshAndFollowsTheServer) {
    ZoneScope zone("UTC");
    DateServer server;
    engine::Driver d;
    server.Answer(200, "Mon, 15 Jun 2026 04:00:00 GMT");
    TimeManager::SetTimeSource(server.Url(), server.cert.cert.string());
    TimeManager::Initialize();
    d.Frame();
    ASSERT_TRUE(WaitRefreshes(d, 1));
    EXPECT_EQ(TimeManager::Now(), DateTime(2026, 6, 15, 4, 0, 0));
    // Five seconds on from the first answer, more than the real time that passes, so the later
    // jump has to come from the server.
    server.Answer(200, "Mon, 15 Jun 2026 04:00:05 GMT");
    d.Seconds(0.5f);  // the loop waits a second of real time between requests
    // The new answer is ready but no second refresh has completed: Now must hold its value and not
    // tick by itself.
    EXPECT_EQ(TimeManager::Now(), DateTime(2026, 6, 15, 4, 0, 0));
    ASSERT_TRUE(WaitRefreshes(d, 2));
    EXPECT_EQ(TimeManager::Now(), DateTime(2026, 6, 15, 4, 0, 5));
}

TEST(TimeManagerTest, OfflineNowFollowsTheDeviceClock) {
    engine::Driver d;
    // A port nothing listens on: the connection is refused at once.
    const int port = ClosedPort();
    TimeManager::SetTimeSource("https://127.0.0.1:" + std::to_string(port) + "/");
    TimeManager::Initialize();
    d.Frame();
    ASSERT_TRUE(WaitRefreshes(d, 1)) << TimeManager::Instance()->refreshCount();
    EXPECT_LT(SecondsFromDevice(), 1.5);
    d.AdvanceClock(std::chrono::hours(30));
    // Waits for two more refreshes, since one may have been under way when the clock jumped by 30
    // hours.
    ASSERT_TRUE(WaitRefreshes(d, 3));
    EXPECT_LT(SecondsFromDevice(), 1.5);
}

TEST(TimeManagerTest, WeekBoundaries) {
    // 2026-06-14 is a Sunday.
    const DateTime sunday(2026, 6, 14, 9, 30, 0), monday(2026, 6, 15, 9, 30, 0), wednesday(2026, 6, 17, 9, 30, 0);
    // Weeks run from Monday to Sunday, so Sunday the 14th belongs to the week of Monday the 8th,
    // not to the one starting a day later. The time of day is kept.
    EXPECT_EQ(TimeManager::GetMondayDate(sunday), DateTime(2026, 6, 8, 9, 30, 0));
    EXPECT_EQ(TimeManager::GetMondayDate(monday), monday);
    EXPECT_EQ(TimeManager::GetMondayDate(wednesday), monday);
    EXPECT_EQ(TimeManager::GetSundayDate(monday), DateTime(2026, 6, 21, 9, 30, 0));
    EXPECT_EQ(TimeManager::GetSundayDate(sunday), sunday);
}

TEST(TimeManagerTest, DurationTexts) {
    struct Case {
        long long s;
        const char* hmsShort;
        const char* hms;
    } cases[] = {
        {59, "00:59", "00:00:59"},       {3599, "59:59", "00:59:59"}, {3600, "01:00:00", "01:00:00"},
        {90061, "25:01:01", "25:01:01"}, {0, "00:00", "00:00:00"},    {-5, "00:00", "00:00:00"},
    };
    for (const auto& c : cases) {
        // The short form leaves out the hours when they are zero. Hours do not wrap into days:
        // 90061 = 25 * 3600 + 60 + 1 gives 25:01:01. Negative input counts as zero.
        EXPECT_EQ(TimeManager::ConvertSecondsToHmsTimeString(c.s), c.hmsShort) << c.s;
        EXPECT_EQ(TimeManager::ConvertSecondsToHms(c.s), c.hms) << c.s;
    }
    // One day, hour, minute and second; the second shows up in none of the results.
    const long long dhm = 86400 + 3600 + 60 + 1;
    EXPECT_EQ(TimeManager::ConvertSecondsToDHM(dhm, ""), "01:01:01");
    EXPECT_EQ(TimeManager::ConvertSecondsToDHM(dhm, "d|h|m"), "01d01h01m");
    EXPECT_EQ(TimeManager::ConvertSecondsToDHM(dhm, ":"), "01:01:01");
    // Only a format with enough parts is split into unit names. With two parts the whole text
    // becomes the separator: 01, d|h, 01, d|h, 01.
    EXPECT_EQ(TimeManager::ConvertSecondsToDHM(dhm, "d|h"), "01d|h01d|h01");
    // A fourth part is ignored, so the s is not printed.
    EXPECT_EQ(TimeManager::ConvertSecondsToDHM(3 * 86400 + 2 * 3600 + 5 * 60, "d|h|m|s"), "03d02h05m");
}

TEST(TimeManagerTest, LeftTimeAndTimeStamps) {
    ZoneScope zone("CST-8");
    engine::Driver d;
    TimeManager::SetNow(DateTime(2026, 6, 15, 12, 0, 0));
    EXPECT_EQ(TimeManager::GetLeftTime("2026/06/15 12:01:30"), 90);
    EXPECT_EQ(TimeManager::GetLeftTime("2026/06/15 11:00:00"), 0);  // in the past
    EXPECT_EQ(TimeManager::GetLeftTime(""), 0);
    engine::Log::SetConsole(false);
    EXPECT_EQ(TimeManager::GetLeftTime("soon"), 0);
    // The whole text has to be a number: 12x is not read as 12, and a failure yields MinValue.
    EXPECT_EQ(TimeManager::GetTime("12x"), DateTime::MinValue());
    engine::Log::SetConsole(true);

    const auto stamp = TimeManager::GetNowTimeStamp();
    // An exact comparison, which relies on the engine clock standing still between the two calls.
    EXPECT_EQ(stamp, engine::Clock::NowMillis());
    EXPECT_EQ(TimeManager::GetTime(stamp).ToUnixMilliseconds(), stamp);
    EXPECT_EQ(TimeManager::GetTime(std::to_string(stamp)), TimeManager::GetTime(stamp));
    EXPECT_EQ(TimeManager::GetTime(0), DateTime(1970, 1, 1, 8, 0, 0));  // local, UTC+8
    // Noon was set above, so this also checks that the time of day is dropped.
    EXPECT_EQ(TimeManager::Today(), DateTime(2026, 6, 15));
}

}  // namespace
