/*
 * Checks the MD5 and SHA-256 code against published answers and against OpenSSL, and number text
 * in both directions. OpenSSL serves as an independent reference for many lengths, while the fixed
 * answers hold without it.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "engine/Digest.h"
#include "engine/NumberText.h"

namespace {

// Writes the high half of each byte first, in lower-case digits, because the results are compared
// as strings.
std::string OpenSslHex(const std::string& data, const EVP_MD* md) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), digest, &len, md, nullptr);
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 15]);
    }
    return out;
}

TEST(Digest, KnownAnswers) {
    EXPECT_EQ(engine::Digest::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::Digest::Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(engine::Digest::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This text is 56 bytes long: with the padding byte and the 8-byte length it needs 65, so the
    // padding spills into a second 64-byte block.
    EXPECT_EQ(engine::Digest::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Every length around the block and padding boundaries, and bytes above 0x7f, agree with OpenSSL.
TEST(Digest, AgreesWithOpenSslAtEveryLengthUpToThreeBlocks) {
    std::string data;
    // At step n the data holds n bytes, as one is added after each comparison. The byte values run
    // 11, 48, 85 and on, passing 0x7f at the fourth step with 122 and 159.
    for (int n = 0; n <= 200; ++n) {
        ASSERT_EQ(engine::Digest::Md5Hex(data), OpenSslHex(data, EVP_md5())) << "length " << n;
        ASSERT_EQ(engine::Digest::Sha256Hex(data), OpenSslHex(data, EVP_sha256())) << "length " << n;
        data.push_back(static_cast<char>((n * 37 + 11) & 0xFF));
    }
}

TEST(NumberText, ShortestTextReadsBackAndParsingIsStrict) {
    for (double v : {0.1, 1.0 / 3.0, 1e-7, 123456789.0, -2.5, 1e300}) {
        double back = 0;
        ASSERT_TRUE(engine::ParseNumber(engine::ShortestText(v), back)) << v;
        EXPECT_EQ(back, v);
    }
    // The float must be shortened as a float; widened to double first, it would need many more
    // digits than 0.99.
    EXPECT_EQ(engine::ShortestText(0.99f), "0.99");
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"12.5", true}, Case{"-3", true}, Case{"1e3", true}, Case{"", false}, Case{" 1", false},
                          Case{"1 ", false}, Case{"+1", false}, Case{"0x10", false}, Case{"1,5", false}, Case{"abc", false}}) {
        // None of the texts means -7, so finding it afterwards shows that a refused text wrote
        // nothing.
        double d = -7;
        EXPECT_EQ(engine::ParseNumber(c.text, d), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_EQ(d, -7) << "untouched on failure";
        }
    }
}

}  // namespace
