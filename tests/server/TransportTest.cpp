// The transport over real HTTP: server choice, the answer envelope, failures and the time-out.
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "engine/Http.h"

using namespace servertest;
using namespace Gxtech;

namespace {

// Sends requests through GxServerManager to the local test server and checks which callback runs
// and with what. Most tests queue answers with Script, send a login, then run frames until the
// exchange has finished, because answers are delivered only while frames run. The server list, the
// URL override, the chosen entry and the time-out are static state that tests change directly; the
// fixture sets up a new world before each test and clears the override after it. The final test
// covers the command-line flag that sets this override.
struct TransportTest : ServerFixture {
    // The request and the caller share the recorder. Once the transport is done it lets go of its
    // share, which a test can see in the use count.
    std::shared_ptr<Recorder> Send(const Json& request) {
        auto rec = std::make_shared<Recorder>();
        GxServerManager::Instance()->Request(request, rec);
        return rec;
    }
    static Json Login() { return Json{{"action", "login"}, {"playerid", 0}}; }
};

TEST_F(TransportTest, ChoosesTheEntryOfThisAppElseTheFirst) {
    struct Case {
        std::vector<GxServer> servers;
        const char* wantUrl;  // nullptr: none chosen
    };
    // The fixture gives the app its identifier com.vekta.tumblestack. With two entries for it the
    // earlier wins, with none the first entry of the list is used, and an empty list gives no
    // server.
    const Case cases[] = {
        {{{"com.other.a", "http://a/", 0, 0},
          {"com.vekta.tumblestack", "http://mine/", 0, 0},
          {"com.vekta.tumblestack", "http://second/", 0, 0}},
         "http://mine/"},
        {{{"com.other.a", "http://a/", 0, 0}, {"com.other.b", "http://b/", 0, 0}}, "http://a/"},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        GxServerSetting::Instance()->servers = c.servers;
        // Cleared so that the choice made for the previous case cannot pass for this one's.
        GxServerManager::server.reset();
        GxServerManager::ChooseServer();
        if (c.wantUrl) {
            ASSERT_TRUE(GxServerManager::server.has_value());
            EXPECT_EQ(GxServerManager::server->url, c.wantUrl);
        } else {
            EXPECT_FALSE(GxServerManager::server.has_value());
        }
    }
}

TEST_F(TransportTest, UrlOverrideReplacesTheChosenEntrysUrlAndServesAnEmptyList) {
    // Nothing is expected to answer at this address, so a success can only have come through the
    // override. The 7 is checked below to show that only the URL was replaced.
    GxServerSetting::Instance()->servers = {{"com.vekta.tumblestack", "http://127.0.0.1:1/none", 7, 9}};
    GxServerManager::SetServerUrlOverride(server->Url());
    auto rec = Send(Login());
    ASSERT_TRUE(RunUntil([&] { return rec->calls() > 0; }));
    ASSERT_EQ(rec->successes.size(), 1u);
    EXPECT_EQ(GxServerManager::server->encryptKey, 7);  // the rest of the entry stays

    // The override is not set again here: it outlives the world. With the list emptied, an entry
    // is made up for this app and its URL comes from the override.
    NewWorld();
    GxServerSetting::Instance()->servers.clear();
    auto rec2 = Send(Login());
    ASSERT_TRUE(RunUntil([&] { return rec2->calls() > 0; }));
    EXPECT_EQ(rec2->successes.size(), 1u);
    EXPECT_EQ(GxServerManager::server->package, "com.vekta.tumblestack");
}

TEST_F(TransportTest, EmptyServerListFailsWithoutSending) {
    GxServerSetting::Instance()->servers.clear();
    // Taken as a baseline, so the test does not depend on what was sent earlier.
    const auto sentBefore = engine::Http::SentCount();
    std::vector<std::string> lines;
    GxServerManager::requestCallback +=
        engine::Event<const std::string&>::Handler::Lambda([&](const std::string& l) { lines.push_back(l); });
    auto rec = Send(Login());
    bool cbFailed = false;
    GxServerManager::Instance()->Request(
        Login(), [](const Json&) {}, [&](const std::string&) { cbFailed = true; });
    driver->Frames(3);
    EXPECT_EQ(rec->failures, (std::vector<std::string>{GxServerManager::kNoServerError}));
    EXPECT_TRUE(cbFailed);
    EXPECT_EQ(engine::Http::SentCount(), sentBefore);
    EXPECT_TRUE(server->Requests().empty());
    // Both requests fail here, the recorder form and the callback form, but only one report line
    // is expected.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("请求失败 action:\"login\" \n errorMsg:") + GxServerManager::kNoServerError);
}

TEST_F(TransportTest, NullRequestFailsAtOnce) {
    const auto sentBefore = engine::Http::SentCount();
    auto rec = Send(Json());
    // Checked before any frame runs, so a null request has to fail inside the call itself.
    EXPECT_EQ(rec->failures, (std::vector<std::string>{"requestData is null!"}));
    GxServerManager::Instance()->Request(Json(), std::shared_ptr<GxHttpResponse>());  // no response: no crash
    driver->Frames(2);
    EXPECT_EQ(engine::Http::SentCount(), sentBefore);
}

TEST_F(TransportTest, AnswerEnvelopeDecidesTheCallback) {
    // Hostile answers: an array past the answer bound, an object nested past the depth bound.
    std::string huge = "[";
    while (huge.size() < engine::kMaxAnswerBytes) huge += "1234567,";
    // The loop leaves a trailing comma; closing with 0 keeps the array valid JSON, so its size
    // alone is what gets it refused.
    huge += "0]";
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const std::string deepObject = R"({"ec":0,"x":)" + deep + "}";
    struct Case {
        const char* body;
        int httpStatus;
        const char* success;  // the object handed to OnSuccess, or nullptr
        const char* failure;  // the OnFailed message, or nullptr
    };
    // Zero succeeds, as a number or as the text "0". Otherwise the message is status if it is
    // present and not null, else ec itself: ec 1 with status "-2" gives "-2", ec 2 with a null
    // status gives "2". An answer with no readable ec, or one that does not parse to an object,
    // calls neither callback. Any listed HTTP status but 200 fails whatever the body says. The
    // case table points into huge and deepObject, so both must stay unchanged while it is used.
    const Case cases[] = {
        {R"({"ec":0})", 200, R"({"ec":0})", nullptr},
        {R"({"ec":0,"playerid":5})", 200, R"({"ec":0,"playerid":5})", nullptr},
        {R"({"ec":3})", 200, nullptr, "3"},
        {R"({"ec":1,"status":"-2"})", 200, nullptr, "-2"},
        {R"({"ec":1,"status":-6})", 200, nullptr, "-6"},
        {R"({"ec":2,"status":null})", 200, nullptr, "2"},
        {R"({"ec":"0"})", 200, R"({"ec":"0"})", nullptr},
        {R"({"ec":0.5})", 200, nullptr, "0.5"},
        {R"({"ec":1e40})", 200, nullptr, "1e+40"},
        {R"({"status":"x"})", 200, nullptr, nullptr},
        {R"({"ec":null,"status":"x"})", 200, nullptr, nullptr},
        {R"({"ec":[0]})", 200, nullptr, nullptr},
        {R"({"ec":"zero"})", 200, nullptr, nullptr},
        {"not json at all", 200, nullptr, nullptr},
        {"[1,2,3]", 200, nullptr, nullptr},
        {"", 200, nullptr, nullptr},
        {R"({"ec":0})", 500, nullptr, "HTTP/1.1 500"},
        {R"({"ec":0})", 404, nullptr, "HTTP/1.1 404"},
        {R"({"ec":0})", 307, nullptr, "HTTP/1.1 307"},
        {huge.c_str(), 200, nullptr, engine::kAnswerTooLargeError},
        {deepObject.c_str(), 200, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        server->Script("login", {c.body, c.httpStatus});
        auto rec = Send(Login());
        // Shortened because the largest bodies would flood a failure message.
        const std::string shown = std::string(c.body).substr(0, 60);
        // Several cases call neither callback, so waiting for a call would never end. The exchange
        // is over when nothing is in flight and the test holds the only reference to the recorder.
        ASSERT_TRUE(RunUntil([&] { return engine::Http::InFlight() == 0 && rec.use_count() == 1; })) << shown;
        if (c.success) {
            ASSERT_EQ(rec->successes.size(), 1u) << shown;
            EXPECT_EQ(rec->successes[0], Json::parse(c.success)) << shown;
        } else {
            EXPECT_TRUE(rec->successes.empty()) << shown;
        }
        if (c.failure)
            EXPECT_EQ(rec->failures, (std::vector<std::string>{c.failure})) << shown;
        else
            EXPECT_TRUE(rec->failures.empty()) << shown;
    }
}

TEST_F(TransportTest, ReportsOneLinePerFinishedRequest) {
    std::vector<std::string> lines;
    GxServerManager::requestCallback +=
        engine::Event<const std::string&>::Handler::Lambda([&](const std::string& l) { lines.push_back(l); });
    server->Script("login", {R"({"ec":0,"a":[1]})"});
    server->Script("login", {"{}", 503});
    auto a = Send(Login());
    // The second request waits for the first to finish, which fixes both the scripted answer each
    // one gets and the order of the lines.
    ASSERT_TRUE(RunUntil([&] { return a->calls() > 0; }));
    auto b = Send(Login());
    ASSERT_TRUE(RunUntil([&] { return b->calls() > 0; }));
    ASSERT_EQ(lines.size(), 2u);
    // The answer is printed with an indent of one space per level, after the action in its JSON
    // quotes.
    EXPECT_EQ(lines[0], "请求成功 action:\"login\" \n {\n \"ec\": 0,\n \"a\": [\n  1\n ]\n}");
    EXPECT_EQ(lines[1], "请求失败 action:\"login\" \n errorMsg:HTTP/1.1 503");
}

TEST_F(TransportTest, UnreachableServerFailsWithTheNetworkError) {
    GxServerSetting::Instance()->servers = {{"com.vekta.tumblestack", "http://127.0.0.1:1/game", 0, 0}};
    auto rec = Send(Login());
    ASSERT_TRUE(RunUntil([&] { return rec->calls() > 0; }));
    ASSERT_EQ(rec->failures.size(), 1u);
    // The wording comes from the network layer, so the test asks only that there is some.
    EXPECT_FALSE(rec->failures[0].empty());
}

TEST_F(TransportTest, SlowAnswerPastTheTimeOutFails) {
    EXPECT_EQ(GxServerManager::timeoutMs, 10000);
    // The same path with a short time-out, so the suite stays quick.
    GxServerManager::timeoutMs = 200;
    // The answer is held back for 5000 ms: far beyond the 200 ms set here, yet within the usual
    // 10000, so only the shortened limit can make it fail.
    server->Script("login", {R"({"ec":0})", 200, 5000});
    auto rec = Send(Login());
    ASSERT_TRUE(RunUntil([&] { return rec->calls() > 0; }));
    EXPECT_TRUE(rec->successes.empty());
    EXPECT_EQ(rec->failures, (std::vector<std::string>{"Timeout was reached"}));
}

TEST_F(TransportTest, ExchangeIsAPostWithOnlyTheJsonContentType) {
    // BuildHttpRequest takes its URL from the chosen entry, so a server has to be chosen first
    // when it is called on its own.
    GxServerManager::ChooseServer();
    const auto r = GxServerManager::BuildHttpRequest("{}");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, server->Url());
    EXPECT_EQ(r.timeoutMs, 10000);
    EXPECT_EQ(r.headers, (decltype(r.headers){{"Content-Type", "application/json;charset=utf-8"}}));

    auto rec = Send(Json{{"action", "getLate"}, {"playerid", 0}, {"nick", "é"}});
    ASSERT_TRUE(RunUntil([&] { return rec->calls() > 0; }));
    auto got = RequestsOf("getLate");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].contentType, "application/json;charset=utf-8");
    // The body is compact JSON with the members in the order they were written, and é goes out as
    // its two UTF-8 bytes, not as an escape.
    EXPECT_EQ(got[0].body, "{\"action\":\"getLate\",\"playerid\":0,\"nick\":\"\xC3\xA9\"}");
    // An Expect header asks the server for an interim reply before the body is sent, which would
    // cost an extra wait.
    for (const auto& [k, v] : got[0].headers) EXPECT_NE(k, "Expect");
}

TEST_F(TransportTest, CallbackFormHandsOverEveryObjectAnswer) {
    // Unlike the recorder form, this form does not judge ec: the object with ec 3 goes to ok. The
    // text that is not JSON calls neither function, and the 500 calls fail, so three requests end
    // in one answer and one error.
    server->Script("login", {R"({"ec":3})"});
    server->Script("login", {"nope"});
    server->Script("login", {"", 500});
    std::vector<Json> answers;
    std::vector<std::string> errors;
    auto ok = [&](const Json& j) { answers.push_back(j); };
    auto fail = [&](const std::string& e) { errors.push_back(e); };
    for (int i = 0; i < 3; ++i) {
        GxServerManager::Instance()->Request(Login(), ok, fail);
        // The unparsable answer triggers no callback, so progress is measured by the number of
        // requests the server has received.
        ASSERT_TRUE(RunUntil([&] { return engine::Http::InFlight() == 0 && server->Requests().size() == size_t(i + 1); }));
        driver->Frames(2);
    }
    EXPECT_EQ(answers, (std::vector<Json>{Json::parse(R"({"ec":3})")}));
    EXPECT_EQ(errors, (std::vector<std::string>{"HTTP/1.1 500"}));
}

}  // namespace

namespace {

TEST(ServerFlag, CommandLineSetsTheEndpointOverride) {
    engine::Driver driver;
    struct Case {
        std::vector<const char*> args;
        bool good;
        const char* want;
    };
    // Both spellings are accepted, with a space or with an equals sign, and other flags are passed
    // over. A flag without a value, or a URL that is not http or https, returns false and leaves
    // the override empty. A command line without the flag is fine and changes nothing.
    const Case cases[] = {
        {{"game", "--server", "http://127.0.0.1:9/game"}, true, "http://127.0.0.1:9/game"},
        {{"game", "--data-dir", "x", "--server=https://example.invalid/g"}, true, "https://example.invalid/g"},
        {{"game", "--server"}, false, ""},
        {{"game", "--server", "ftp://h/"}, false, ""},
        {{"game", "--fullscreen"}, true, ""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so an expected empty override shows that the call set nothing.
        Gxtech::GxServerManager::SetServerUrlOverride("");
        EXPECT_EQ(Gxtech::GxServerManager::ApplyCommandLine(static_cast<int>(c.args.size()), c.args.data()), c.good);
        EXPECT_EQ(Gxtech::GxServerManager::ServerUrlOverride(), c.want);
    }
    // The override is static and this test has no fixture to clear it, so a leftover URL would
    // redirect later tests.
    Gxtech::GxServerManager::SetServerUrlOverride("");
}

}  // namespace
