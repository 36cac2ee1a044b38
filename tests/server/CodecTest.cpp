// The transport's byte transforms, digests and small builders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Driver.h"
#include "server/GxRequestHelper.h"
#include "server/GxServerManager.h"
#include "services/ui/GameTips.h"

using namespace Gxtech;

namespace {

// Each test gets its own driver. UseKeys replaces the whole static server entry, so a test whose
// result depends on a key sets it first: Encrypt reads enc, Decrypt reads dec.
struct CodecTest : ::testing::Test {
    engine::Driver driver;
    void UseKeys(int enc, int dec) {
        GxServerManager::server = GxServer{"com.vekta.tumblestack", "http://127.0.0.1:1/", enc, dec};
    }
};

TEST_F(CodecTest, EncryptCombinesEachByteWithCountKeyAndIndex) {
    UseKeys(7, 0);
    const std::string text = R"({"a":"é"})";  // multi-byte UTF-8 counts in bytes
    auto bytes = GxServerManager::Encrypt(text, true);
    ASSERT_EQ(bytes.size(), text.size());
    const auto n = static_cast<unsigned>(text.size());
    // The mask is byte count plus key plus index, cut to eight bits. With é as two bytes n is 10,
    // so the first byte is '{' (0x7B) ^ 17 = 0x6A.
    for (unsigned i = 0; i < n; ++i)
        EXPECT_EQ(bytes[i], static_cast<std::uint8_t>(static_cast<unsigned char>(text[i]) ^ ((n + 7 + i) & 0xFF))) << i;
    auto plain = GxServerManager::Encrypt(text, false);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
}

TEST_F(CodecTest, EncryptWrapsNegativeAndLargeKeys) {
    UseKeys(-3, 0);
    auto bytes = GxServerManager::Encrypt("AB", true);
    // n = 2: byte 0 ^ (2 - 3 + 0) = ^0xFF, byte 1 ^ (2 - 3 + 1) = ^0
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'A' ^ 0xFF, 'B'}));
}

TEST_F(CodecTest, DecryptReadsAListOfNumbersWithTheDecryptKey) {
    UseKeys(0, 300);  // low 8 bits of 300 + j: 44, 45, ...
    const std::string want = "ok";
    nlohmann::json arr = nlohmann::json::array();
    // Unlike in Encrypt, the count plays no part: 'o' (111) ^ 44 = 67 and 'k' (107) ^ 45 = 70.
    // Adding 256 makes the list [323,326], so Decrypt must keep just the low eight bits.
    for (size_t j = 0; j < want.size(); ++j) arr.push_back((static_cast<unsigned char>(want[j]) ^ ((300 + j) & 0xFF)) + 256);
    EXPECT_EQ(GxServerManager::Decrypt(arr.dump(), true), want);
    EXPECT_EQ(GxServerManager::Decrypt("[1,2", false), "[1,2");
    // One bad element spoils the whole list: [1,"x"] gives an empty string, not the byte decoded
    // from the 1.
    for (const char* body : {"not json", "{\"a\":1}", "[1,\"x\"]", "[[1]]"})
        EXPECT_EQ(GxServerManager::Decrypt(body, true), "") << body;
}

TEST_F(CodecTest, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(GxServerManager::MD5Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GxServerManager::MD5Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(CodecTest, CreateGetDataPicksTheSeparatorAndJoinsPairs) {
    struct Case {
        const char* url;
        std::vector<std::pair<std::string, std::string>> form;
        const char* want;
    };
    // The separator is added even for an empty form or after a closing '?'. Values go in
    // unchanged: the space in "x y" is not percent-encoded.
    const Case cases[] = {
        {"http://h/p", {{"a", "1"}, {"b", "x y"}}, "http://h/p?a=1&b=x y"},
        {"http://h/p?z=0", {{"a", "1"}}, "http://h/p?z=0&a=1"},
        {"http://h/p", {}, "http://h/p?"},
        {"http://h/p?", {}, "http://h/p?&"},
    };
    for (const auto& c : cases) EXPECT_EQ(GxServerManager::CreateGetData(c.url, c.form), c.want) << c.url;
}

TEST(GxRequestHelperVersion, DotsRemovedAndReadAsDecimal) {
    struct Case {
        const char* version;
        std::optional<int> want;
    };
    // Parts are not padded, so 2.10.1 becomes 2101. A suffix rejects the whole text instead of
    // yielding 103, and 99999999999 does not fit an int.
    const Case cases[] = {
        {"1.0.3", 103},
        {"1.0.0", 100},
        {"2.10.1", 2101},
        {"12", 12},
        {"", std::nullopt},
        {"1.0.3-beta", std::nullopt},
        {"99.999.999.999", std::nullopt},
        {"a.b", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GxRequestHelper::VersionNumber(c.version), c.want) << c.version;
}

TEST(GameTipsTest, RecordsEveryTipAndShowsItOnceThePlatformHasItsHelper) {
    engine::Driver driver;
    using VektaFramework::GameTips;
    // With no platform installed yet, this tip reaches the history but is not shown later either:
    // toasts holds just the second one.
    GameTips::PopTips("before the platform");
    auto platform = servertest::FakePlatform::Install();
    GameTips::PopTips("提现成功!");
    EXPECT_EQ(platform->toasts, (std::vector<std::string>{"提现成功!"}));
    EXPECT_EQ(GameTips::History(), (std::vector<std::string>{"before the platform", "提现成功!"}));
    EXPECT_EQ(GameTips::LastTip(), "提现成功!");
    engine::World::Reset();
    EXPECT_TRUE(GameTips::History().empty());
}

}  // namespace
