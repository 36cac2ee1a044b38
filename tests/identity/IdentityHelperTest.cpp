/*
 * Runs the identity client against a local HTTP server that plays the verification service, and
 * checks what is sent, shown to the player, handed to the callback and logged. A test usually
 * writes a settings asset whose addresses lead to that server, then creates a driver and an owner
 * component, starts a sequence and runs frames until the owner has none left. The server's
 * handlers record each request, and the test recomputes signatures and decrypts bodies with its
 * own copy of the key. Tests of hashing, error texts, answer judging and query encoding call the
 * static functions directly and need no server. The asset folder comes before the driver, so the
 * settings are in place before anything reads them.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "identity/AesGcm.h"
#include "identity/IdentityErrorCode.h"
#include "identity/IdentityHelper.h"
#include "identity/IdentitySetting.h"
#include "services/ui/GameTips.h"

using namespace VektaFramework;
using Outcome = IdentityHelper::CheckOutcome;

namespace {

// The service's side of the test: its own copy of the credentials.
const std::string kKey = "2836e95fcd10e04b0069bb1ee659955b";
const std::string kAppId = "test-app-id";
const std::string kBizId = "1101999999";
// Not ASCII, so the encrypted body has to carry UTF-8 through unchanged.
const std::string kName = "张三丰";
const std::string kIdNum = "110101199003077777";
const std::string kPi = "1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u";

// A copy of one request, kept because the library's own object is gone once the handler returns.
// Parameters are a multimap so that a repeated name shows up as a second entry. The header map
// compares names with their case, so lookups must spell them as they were sent.
struct Seen {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    std::multimap<std::string, std::string> params;
    std::string body;
};

// Writes a built-in resources folder holding one IdentitySetting asset and points the game at it.
class AssetFolder {
public:
    // The old path is saved before it is replaced. mkdtemp writes the final name into the
    // template, which therefore has to be a writable string. The temporary stream closes at the
    // end of its statement, so the asset is complete on disk before the path points to it.
    explicit AssetFolder(const std::string& settingJson) : previous_(engine::Application::assetPath()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "identity-assets-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::filesystem::create_directories(dir_ / "Resources");
        std::ofstream(dir_ / "Resources" / "IdentitySetting.json") << settingJson;
        engine::Application::SetAssetPath(dir_.string());
    }
    // Puts the old path back before the folder goes, so the game never points at a removed folder.
    // The error_code form of remove_all reports a failure without throwing from the destructor.
    ~AssetFolder() {
        engine::Application::SetAssetPath(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string previous_;
    std::filesystem::path dir_;
};

// The three addresses share one base, so a test moves the whole service by changing it. The key is
// a parameter of its own because some tests give the client one that differs from kKey.
std::string SettingJson(const std::string& base, const std::string& key) {
    nlohmann::ordered_json j;
    j["appId"] = kAppId;
    j["bizId"] = kBizId;
    j["secretKey"] = key;
    j["checkUrl"] = base + "/idcard/authentication/check";
    j["queryUrl"] = base + "/idcard/authentication/query";
    j["behaviourUrl"] = base + "/behavior/collection/loginout";
    return j.dump();
}

// Adds nothing to Component: it exists to own coroutines, so that a test can count those still
// running or end them by destroying the object.
struct Owner : engine::Component {};

// Two sides run at once here: the test thread drives the frames, while the server's threads run
// the handlers. mutex_ guards what both touch: seen_, answers_ and release_.
class IdentityHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The account id inside the encrypted body picks the answer that a test set with Answer.
        // The request is recorded first, so a test can see that it arrived even while its answer
        // is held back.
        server_.Post("/idcard/authentication/check", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            const auto plain = DecryptBody(req.body);
            // A body that does not decrypt gives an empty id, for which no test sets an answer, so
            // it ends as a 400 below.
            const std::string ai = plain ? nlohmann::json::parse(*plain, nullptr, false).value("ai", "") : "";
            if (ai == "slow") {
                std::unique_lock lock(mutex_);
                // The wait gives up the lock, so recording and Answer still work meanwhile. The
                // predicate covers a release that came before the wait as well as a false wake-up.
                // The lock ends with this block; taking the mutex again below while still holding
                // it would deadlock.
                released_.wait(lock, [this] { return release_; });
            }
            std::lock_guard lock(mutex_);
            auto it = answers_.find(ai);
            if (it == answers_.end()) {
                res.status = 400;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        });
        // The answer is fixed whatever was asked; the tests judge the recorded request instead.
        server_.Get("/idcard/authentication/query", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content(R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":0,"pi":"x"}}})", "application/json");
        });
        server_.Post("/behavior/collection/loginout", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content(R"({"errcode":0,"errmsg":"OK"})", "application/json");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the stop
        // Any free port will do, so test runs side by side do not collide. Binding happens here
        // and not in the thread, so the number is known before the addresses are built.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Ready before the test can stop it: a stop ahead of the accept loop would be lost.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        base_ = "http://127.0.0.1:" + std::to_string(port_);

        previousLevel_ = engine::Log::GetLevel();
        // The masked request line is a debug line, so a higher level would keep it from the sink
        // and the tests could not check it.
        engine::Log::SetLevel(engine::LogLevel::Debug);
        engine::Log::SetConsole(false);
        // The view is copied into a string, since the text is only lent for the call.
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logs_.emplace_back(line); });
    }

    void TearDown() override {
        {
            // A handler may still be waiting for the release. It has to be let go before the stop,
            // because the listening thread ends only after its workers have, and the join would
            // hang.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        // The sink holds this fixture's address, so it must be gone before the fixture is.
        engine::Log::RemoveSink(sink_);
        engine::Log::SetConsole(true);
        engine::Log::SetLevel(previousLevel_);
        server_.stop();
        // The stop makes listen_after_bind return. A thread still joinable at its destruction
        // would end the whole program.
        thread_.join();
    }

    // Builds the copy before taking the lock, so the lock is held only for the push. If a header
    // is repeated, its last value is the one kept.
    void Record(const httplib::Request& req) {
        Seen s;
        s.method = req.method;
        s.path = req.path;
        for (auto& [k, v] : req.headers) s.headers[k] = v;
        for (auto& [k, v] : req.params) s.params.emplace(k, v);
        s.body = req.body;
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(s));
    }

    // Uses the service's copy of the key, not the client's setting, so a body encrypted under
    // another key is noticed. The shape is checked before the member is read, because reading a
    // missing member of a const object is undefined.
    static std::optional<std::string> DecryptBody(const std::string& body) {
        const auto j = nlohmann::json::parse(body, nullptr, false);
        if (!j.is_object() || !j.contains("data") || !j["data"].is_string()) return std::nullopt;
        return AesGcm::Decrypt(j["data"].get<std::string>(), kKey);
    }

    // Returns a copy, so the caller can go through it while handlers add more.
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    void Answer(const std::string& ai, int status, const std::string& body) {
        std::lock_guard lock(mutex_);
        answers_[ai] = {status, body};
    }

    // Runs frames until the owner's sequences have all ended.
    void RunToEnd(engine::Driver& d, Owner* owner) {
        // The limit turns a sequence that never ends into a failed test instead of a hang.
        ASSERT_TRUE(d.RunUntil([&] { return owner->RunningCoroutines() == 0; }, 200000));
    }

    // The common headers of one request, and its time stamp.
    static long long CheckHeaders(const Seen& s) {
        // A missing header is compared as empty text, so it is reported as a mismatch instead of
        // throwing. An absent time stamp gives -1, which then fails the caller's signature check
        // too.
        EXPECT_EQ(s.headers.count("Content-Type") ? s.headers.at("Content-Type") : "", "application/json;charset=utf-8");
        EXPECT_EQ(s.headers.count("appId") ? s.headers.at("appId") : "", kAppId);
        EXPECT_EQ(s.headers.count("bizId") ? s.headers.at("bizId") : "", kBizId);
        const std::string ts = s.headers.count("timestamps") ? s.headers.at("timestamps") : "";
        EXPECT_FALSE(ts.empty());
        EXPECT_EQ(ts.find_first_not_of("0123456789"), std::string::npos) << ts;
        return ts.empty() ? -1 : std::stoll(ts);
    }

    static std::string SignOf(const Seen& s) { return s.headers.count("sign") ? s.headers.at("sign") : ""; }

    // The body signature as the service computes it.
    static std::string BodySign(long long ts, const std::string& body) {
        // Key first, then each header's name and value in alphabetical order, then the body
        // exactly as received, all joined without separators.
        return IdentityHelper::GetSha256(kKey + "appId" + kAppId + "bizId" + kBizId + "timestamps" + std::to_string(ts) + body);
    }

    static std::vector<std::string> Tips() { return GameTips::History(); }

    bool Logged(const std::string& part) const {
        for (const auto& line : logs_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // No log line anywhere carries the personal details or the key.
    void ExpectNothingSecretLogged() {
        // Covers the lines collected since logs_ was last cleared, so a test calls it before
        // clearing them for the next case.
        for (const auto& line : logs_) {
            EXPECT_EQ(line.find(kName), std::string::npos) << line;
            EXPECT_EQ(line.find(kIdNum), std::string::npos) << line;
            EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        }
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string base_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<Seen> seen_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::vector<std::string> logs_;
    int sink_ = 0;
    engine::LogLevel previousLevel_ = engine::LogLevel::Info;
};

// The third input is 56 bytes long, which leaves no room for the length field in its 64-byte
// block, so the padding has to run into a second one.
TEST(IdentityHashTest, Sha256OfStandardInputsIsLowerCaseHex) {
    struct Case {
        std::string in;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) EXPECT_EQ(IdentityHelper::GetSha256(c.in), c.digest) << c.in;
}

// 1000 and 2007 lie right beside known codes and still have no text, so a lookup by range or
// nearest code would fail here.
TEST(IdentityErrorMsgTest, KnownCodesHaveTheirTextOthersNone) {
    struct Case {
        long long code;
        const char* msg;
    };
    const Case cases[] = {
        {0, "请求成功"},
        {1001, "系统错误"},
        {1012, "接口请求报文核验失败"},
        {2006, "PlayerId生成错误"},
        {3010, "PI（用户唯一标识）值无效"},
        {4003, "测试参数无效"},
        {2007, ""},
        {1000, ""},
        {-1, ""},
        {4294968297LL, ""},  // 1001 plus 2^32: no wrap-around onto a known code
    };
    for (const auto& c : cases) EXPECT_EQ(IdentityErrorMsg::GetMsg(c.code), c.msg) << c.code;
    // The named constant has to lead to a text just as a plain number does.
    EXPECT_EQ(IdentityErrorMsg::GetMsg(IdentityErrorCode::BUS_AUTH_NAME_ILLEGAL), "姓名合法性校验错误");
}

// An errcode that is not an integer makes the answer unreadable, so neither 0.0 nor "0" counts as
// success. Any integer but zero is a service error that shows its text, and only zero lets the
// status decide. A verified status also needs a pi that is a string. The errcode
// 18446744073709551615 would become -1 if forced into a signed 64-bit number and pass for a
// service error like -3; it has to be unreadable instead.
TEST(IdentityAnswerTest, CheckAnswersAreJudgedByErrcodeThenStatus) {
    struct Case {
        const char* answer;
        Outcome outcome;
        std::vector<std::string> tips;
        std::optional<std::string> pi;
    };
    const Case cases[] = {
        {R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":0,"pi":"abc"}}})", Outcome::Verified, {}, "abc"},
        {R"({"errcode":0,"data":{"result":{"status":1}}})", Outcome::InProgress, {"实名认证中"}, std::nullopt},
        {R"({"errcode":0,"data":{"result":{"status":2}}})", Outcome::Failed, {"实名认证失败"}, std::nullopt},
        {R"({"errcode":0,"data":{"result":{"status":-7}}})", Outcome::Failed, {"实名认证失败"}, std::nullopt},
        {R"({"errcode":2004,"errmsg":"x"})", Outcome::ServiceError, {"编码已经被占用"}, std::nullopt},
        {R"({"errcode":2007})", Outcome::ServiceError, {""}, std::nullopt},
        {R"({"errcode":-3})", Outcome::ServiceError, {""}, std::nullopt},
        {R"({"errcode":0.0,"data":{"result":{"status":0,"pi":"abc"}}})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":"0","data":{"result":{"status":0,"pi":"abc"}}})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":18446744073709551615})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"data":{"result":{"status":0,"pi":"abc"}}})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":0})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":0,"data":{"result":[]}})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":0,"data":{"result":{"status":"1"}}})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":0,"data":{"result":{"status":0}}})", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":0,"data":{"result":{"status":0,"pi":7}}})", Outcome::Unreadable, {}, std::nullopt},
        {R"([{"errcode":1001}])", Outcome::Unreadable, {}, std::nullopt},
        {"<html>502 Bad Gateway</html>", Outcome::Unreadable, {}, std::nullopt},
        {"", Outcome::Unreadable, {}, std::nullopt},
        {R"({"errcode":0,"data":{"result":{"status":0,"pi":"abc"}})", Outcome::Unreadable, {}, std::nullopt},
    };
    engine::Log::SetConsole(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::optional<std::string> pi;
        // The history outlives each call, so tips of the case before would otherwise be compared
        // again.
        GameTips::ClearHistory();
        // The callback runs inside this call, so pi can be compared right after it returns.
        const Outcome got = IdentityHelper::HandleCheckAnswer(c.answer, [&](const std::string& p) { pi = p; });
        EXPECT_EQ(got, c.outcome);
        // One empty tip and no tip are different results: an unknown service code expects {""}, an
        // unreadable answer expects {}.
        EXPECT_EQ(GameTips::History(), c.tips);
        EXPECT_EQ(pi, c.pi);
    }
    // Without a callback a verified answer is still judged, and nothing is called.
    EXPECT_EQ(IdentityHelper::HandleCheckAnswer(R"({"errcode":0,"data":{"result":{"status":0,"pi":"a"}}})", {}),
              Outcome::Verified);
    // History and console setting are shared by the whole program, so both are put back for the
    // tests that follow.
    GameTips::ClearHistory();
    engine::Log::SetConsole(true);
}

// Letters, digits and - _ . ~ stay as they are. A space becomes %20, not a plus sign, and other
// text is encoded byte by byte, so one Chinese character of three UTF-8 bytes gives three escapes.
TEST(IdentityQueryTest, QueryValuesAreEncodedAsOneParameter) {
    EXPECT_EQ(IdentityHelper::EncodeQueryValue("100000000000000001"), "100000000000000001");
    EXPECT_EQ(IdentityHelper::EncodeQueryValue("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(IdentityHelper::EncodeQueryValue("a b&c=d#e"), "a%20b%26c%3Dd%23e");
    EXPECT_EQ(IdentityHelper::EncodeQueryValue("张"), "%E5%BC%A0");
}

// The expected texts are written out in full, so the order of the parts is fixed here apart from
// the helpers. In a query the account's ai pair comes ahead of appId and no body follows.
TEST_F(IdentityHelperTest, SignaturesCoverKeyIdsTimeStampAndBodyOrAccount) {
    AssetFolder assets(SettingJson(base_, kKey));
    engine::Driver d;
    const std::string body = R"({"data":"abc"})";
    EXPECT_EQ(IdentityHelper::GetSign(body, 1584949895758LL),
              IdentityHelper::GetSha256(kKey + "appIdtest-app-idbizId1101999999timestamps1584949895758" + body));
    EXPECT_EQ(IdentityHelper::GetQuerySign("100000000000000001", 1584949895758LL),
              IdentityHelper::GetSha256(kKey + "ai100000000000000001appIdtest-app-idbizId1101999999timestamps1584949895758"));
    // One millisecond more must change the signature, which shows that the stamp is part of what
    // is hashed.
    EXPECT_NE(IdentityHelper::GetSign(body, 1584949895758LL), IdentityHelper::GetSign(body, 1584949895759LL));
    EXPECT_EQ(IdentityHelper::GetSign(body, 1).size(), 64u);
}

// Each case's ai is both the account sent and the key under which the server finds its answer, so
// the cases can share one server without mixing.
TEST_F(IdentityHelperTest, CheckSendsSignedEncryptedRequestAndActsOnEachAnswer) {
    struct Case {
        const char* ai;
        int httpStatus;
        std::string answer;
        std::vector<std::string> tips;
        std::optional<std::string> pi;
    };
    const Case cases[] = {
        {"verified", 200, R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":0,"pi":")" + kPi + R"("}}})", {}, kPi},
        {"pending", 200, R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":1,"pi":""}}})", {"实名认证中"}, std::nullopt},
        {"failed", 200, R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":2,"pi":""}}})", {"实名认证失败"}, std::nullopt},
        {"bad-number", 200, R"({"errcode":2001,"errmsg":"BUS_AUTH_IDNUM_ILLEGAL"})", {"身份证号格式校验失败"}, std::nullopt},
        {"unknown-code", 200, R"({"errcode":5555,"errmsg":"?"})", {""}, std::nullopt},
        {"not-json", 200, "service unavailable", {}, std::nullopt},
        {"server-error", 500, R"({"errcode":1001})", {}, std::nullopt},
    };
    AssetFolder assets(SettingJson(base_, kKey));
    engine::Driver d;
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    for (const auto& c : cases) Answer(c.ai, c.httpStatus, c.answer);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.ai);
        GameTips::ClearHistory();
        // Otherwise a line logged for an earlier case could satisfy the Logged checks of this one.
        logs_.clear();
        std::optional<std::string> pi;
        // Requests pile up over the cases, so exactly one more than before shows that this check
        // was sent once and not repeated.
        const size_t before = SeenRequests().size();
        EXPECT_NE(IdentityHelper::RequestCheck(owner, c.ai, kName, kIdNum, [&](const std::string& p) { pi = p; }), 0u);
        RunToEnd(d, owner);
        EXPECT_EQ(Tips(), c.tips);
        EXPECT_EQ(pi, c.pi);

        const auto seen = SeenRequests();
        ASSERT_EQ(seen.size(), before + 1);
        const Seen& s = seen.back();
        EXPECT_EQ(s.method, "POST");
        const long long ts = CheckHeaders(s);
        // Computed over the bytes that arrived, so signing one text and sending another would
        // fail.
        EXPECT_EQ(SignOf(s), BodySign(ts, s.body));
        // The body is {"data": ...} and decrypts, under the key, to the request in member order.
        const auto j = nlohmann::json::parse(s.body, nullptr, false);
        ASSERT_TRUE(j.is_object());
        ASSERT_TRUE(j.contains("data") && j["data"].is_string());
        // Rebuilding the whole text from its one value rules out further members and extra spaces,
        // which a parsed comparison would let through.
        EXPECT_EQ(s.body, R"({"data":")" + j["data"].get<std::string>() + R"("})");
        // Compared as text, not as parsed JSON, because the order ai, name, idNum matters here.
        EXPECT_EQ(DecryptBody(s.body),
                  std::string(R"({"ai":")") + c.ai + R"(","name":")" + kName + R"(","idNum":")" + kIdNum + R"("})");
        ExpectNothingSecretLogged();
        // The request's debug line shows it with the personal details masked.
        EXPECT_TRUE(Logged(std::string(R"(jsonData={"ai":")") + c.ai + R"(","name":"***","idNum":"***"})"));
        // With a status other than 200 the body is not judged: the 500 case carries errcode 1001,
        // yet expects no tip.
        EXPECT_TRUE(Logged(c.httpStatus == 200 ? "Response:" + c.answer : "errorMsg:"));
        // An answer that cannot be read shows the player nothing, so the log has to say that the
        // identity check failed.
        if (c.answer == "service unavailable") {
            bool reported = false;
            for (auto& line : logs_) reported |= line.find("identity check") != std::string::npos;
            EXPECT_TRUE(reported);
        }
    }
}

// The address names a local port where no service is expected. The request still counts as sent,
// which shows that the sequence got through signing and ended at the connection, with neither a
// tip nor a callback.
TEST_F(IdentityHelperTest, NetworkErrorEndsTheCheckSilently) {
    AssetFolder assets(SettingJson("http://127.0.0.1:1", kKey));
    engine::Driver d;
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    bool called = false;
    const long long sent = engine::Http::SentCount();
    IdentityHelper::RequestCheck(owner, "any", kName, kIdNum, [&](const std::string&) { called = true; });
    RunToEnd(d, owner);
    EXPECT_EQ(engine::Http::SentCount(), sent + 1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Tips().empty());
    EXPECT_TRUE(Logged("errorMsg:"));
    ExpectNothingSecretLogged();
}

// A usable key is 32 hexadecimal digits, 16 bytes. Each entry breaks that in one way: empty, too
// short, too long, or with a character that is no digit.
TEST_F(IdentityHelperTest, UnusableKeysEndEverySequenceBeforeSending) {
    const std::string keys[] = {
        "",
        "2836e95fcd10e04b0069bb1ee659955",     // odd number of digits
        "2836e95fcd10e04b0069bb1ee65995",      // 15 bytes
        "2836e95fcd10e04b0069bb1ee659955b00",  // 17 bytes
        "2836e95fcd10e04b0069bb1ee659955z",    // not hexadecimal
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        AssetFolder assets(SettingJson(base_, key));
        engine::Driver d;
        logs_.clear();
        auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
        bool called = false;
        const long long sent = engine::Http::SentCount();
        IdentityHelper::RequestCheck(owner, "verified", kName, kIdNum, [&](const std::string&) { called = true; });
        // The behaviour report runs beside the check, so both kinds of encrypted request are tried
        // with each key.
        owner->StartCoroutine(IdentityHelper::DoRequestLoginRoutine());
        RunToEnd(d, owner);
        EXPECT_EQ(engine::Http::SentCount(), sent);
        EXPECT_FALSE(called);
        EXPECT_TRUE(Tips().empty());
        int errors = 0;
        for (auto& line : logs_) {
            // Each comparison adds 0 or 1. The two sequences must report once each, which makes
            // the 2 expected below.
            errors += line.find("nothing was sent") != std::string::npos;
            // The empty key is left out because an empty text is found in every line. For the
            // others the first 16 digits are searched, so a log line showing just part of the key
            // is caught too.
            if (key.size() > 8) {
                EXPECT_EQ(line.find(key.substr(0, 16)), std::string::npos) << line;
            }
        }
        EXPECT_EQ(errors, 2);
        ExpectNothingSecretLogged();
    }
}

TEST_F(IdentityHelperTest, QueryIsASignedGetWithTheAccountAsOneValue) {
    AssetFolder assets(SettingJson(base_, kKey));
    engine::Driver d;
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    // Sent without encoding, the second account would split at the & and arrive as two ai values,
    // "odd id" and "other". The size check below would then see 2 parameters.
    const std::string accounts[] = {"100000000000000001", "odd id&ai=other"};
    for (const auto& account : accounts) {
        SCOPED_TRACE(account);
        owner->StartCoroutine(IdentityHelper::DoRequestQueryRoutine(account));
        RunToEnd(d, owner);
        const Seen s = SeenRequests().back();
        EXPECT_EQ(s.method, "GET");
        EXPECT_TRUE(s.body.empty());
        ASSERT_EQ(s.params.size(), 1u);
        EXPECT_EQ(s.params.begin()->first, "ai");
        EXPECT_EQ(s.params.begin()->second, account);
        const long long ts = CheckHeaders(s);
        // The signature covers the account as given, not its percent-encoded form in the address.
        EXPECT_EQ(SignOf(s), IdentityHelper::GetSha256(kKey + "ai" + account + "appId" + kAppId + "bizId" + kBizId +
                                                       "timestamps" + std::to_string(ts)));
    }
    EXPECT_TRUE(Tips().empty());
}

TEST_F(IdentityHelperTest, BehaviourReportCarriesOneLoginItemTimedInSeconds) {
    AssetFolder assets(SettingJson(base_, kKey));
    engine::Driver d;
    // A time with a millisecond part, so that whole seconds are cut, not rounded.
    d.SetClock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1781496000987LL)));
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    owner->StartCoroutine(IdentityHelper::DoRequestLoginRoutine());
    RunToEnd(d, owner);
    ASSERT_EQ(SeenRequests().size(), 1u);
    const Seen s = SeenRequests().back();
    EXPECT_EQ(s.method, "POST");
    const long long ts = CheckHeaders(s);
    // The header keeps the milliseconds, while ot in the body is 1781496000. Rounding the .987
    // would have given 1781496001.
    EXPECT_EQ(ts, 1781496000987LL);
    EXPECT_EQ(SignOf(s), BodySign(ts, s.body));
    EXPECT_EQ(DecryptBody(s.body), std::string(R"({"collections":[{"no":100,"si":")") + IdentityHelper::kSessionId +
                                       R"(","bt":1,"ot":1781496000,"ct":0,"pi":")" + IdentityHelper::kPlayerIdentity + R"("}]})");
}

// Three requests overlap, each started at another clock time. If they shared one stamp, a later
// start would overwrite that of an earlier one, and its signature or the count of distinct stamps
// would no longer fit.
TEST_F(IdentityHelperTest, SequencesRunningAtOnceEachSignWithTheirOwnTimeStamp) {
    AssetFolder assets(SettingJson(base_, kKey));
    engine::Driver d;
    Answer("verified", 200, R"({"errcode":0,"data":{"result":{"status":0,"pi":"p"}}})");
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    std::string pi;
    IdentityHelper::RequestCheck(owner, "verified", kName, kIdNum, [&](const std::string& p) { pi = p; });
    d.Frame();  // the clock moves on between the starts
    owner->StartCoroutine(IdentityHelper::DoRequestLoginRoutine());
    d.Frame();
    owner->StartCoroutine(IdentityHelper::DoRequestQueryRoutine("acc"));
    RunToEnd(d, owner);
    EXPECT_EQ(pi, "p");
    const auto seen = SeenRequests();
    ASSERT_EQ(seen.size(), 3u);
    std::set<long long> stamps;
    for (const auto& s : seen) {
        const long long ts = CheckHeaders(s);
        stamps.insert(ts);
        // Requests may arrive in any order, so the method decides which rule applies: the check
        // and the behaviour report are POSTs signed over their bodies, the query a GET signed over
        // its account.
        if (s.method == "POST") {
            EXPECT_EQ(SignOf(s), BodySign(ts, s.body)) << s.path;
        } else {
            EXPECT_EQ(SignOf(s), IdentityHelper::GetQuerySign("acc", ts));
        }
    }
    EXPECT_EQ(stamps.size(), 3u);
}

TEST_F(IdentityHelperTest, CheckStopsWithItsSenderAndCancelsTheExchange) {
    AssetFolder assets(SettingJson(base_, kKey));
    engine::Driver d;
    Answer("slow", 200, R"({"errcode":0,"data":{"result":{"status":0,"pi":"p"}}})");
    auto* go = engine::GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    bool called = false;
    IdentityHelper::RequestCheck(owner, "slow", kName, kIdNum, [&](const std::string&) { called = true; });
    // Waiting for the record, not for an answer, makes sure that the exchange is under way when
    // its owner is destroyed.
    ASSERT_TRUE(d.RunUntil([&] { return !SeenRequests().empty(); }, 200000));  // the service holds the answer
    EXPECT_EQ(engine::Http::InFlight(), 1);
    engine::Object::Destroy(go);
    // The destruction takes effect as the frame runs, and the exchange must be cancelled by its
    // end.
    d.Frame();
    EXPECT_EQ(engine::Http::InFlight(), 0);
    {
        // Lets the held answer go only now, so that the frames below would deliver it if anything
        // still listened.
        std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
    d.Frames(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Tips().empty());

    // Without a sender nothing starts.
    const long long sent = engine::Http::SentCount();
    // An id of 0 means that nothing was started; the unchanged send count confirms it.
    EXPECT_EQ(IdentityHelper::RequestCheck(nullptr, "x", kName, kIdNum, {}), 0u);
    d.Frames(2);
    EXPECT_EQ(engine::Http::SentCount(), sent);
    ExpectNothingSecretLogged();
}

TEST_F(IdentityHelperTest, SettingsComeFromTheAssetWithDefaultsForTheRest) {
    {
        // The asset shipped with the game reads without complaint.
        engine::Driver d;
        // No asset folder is set in this block, so the path that was there before applies.
        logs_.clear();
        const IdentitySetting* s = IdentitySetting::Instance();
        // The message is evaluated only if the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(logs_.empty()) << logs_.front();
        EXPECT_NE(s->checkUrl.find("https://"), std::string::npos);
        EXPECT_NE(s->checkUrl.find("/idcard/authentication/check"), std::string::npos);
        EXPECT_NE(s->queryUrl.find("/idcard/authentication/query"), std::string::npos);
        EXPECT_NE(s->behaviourUrl.find("/behavior/collection/loginout"), std::string::npos);
    }
    {
        // A member of the wrong type keeps its default; the report names the member, not the value.
        AssetFolder assets(R"({"appId":"a1","secretKey":918273645546372819,"checkUrl":"http://x/check"})");
        engine::Driver d;
        logs_.clear();
        const IdentitySetting* s = IdentitySetting::Instance();
        EXPECT_EQ(s->appId, "a1");
        // The number is not turned into text: a member of the wrong type counts as absent, while
        // its neighbours are still read.
        EXPECT_EQ(s->secretKey, "");
        EXPECT_EQ(s->checkUrl, "http://x/check");
        // The asset does not name this address at all, so the default has to fill it in.
        EXPECT_NE(s->queryUrl.find("/idcard/authentication/query"), std::string::npos);
        bool named = false;
        for (auto& line : logs_) {
            named |= line.find("secretKey") != std::string::npos;
            EXPECT_EQ(line.find("918273645546372819"), std::string::npos) << line;
        }
        EXPECT_TRUE(named);
        // The same address shows that the asset is not loaded again on each call, so a changed
        // file would go unnoticed here.
        EXPECT_EQ(IdentitySetting::Instance(), s);  // kept after the first use
    }
}

}  // namespace
