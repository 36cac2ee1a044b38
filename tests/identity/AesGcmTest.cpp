/*
 * Holds the AES-GCM code to known answers first and to its refusals after that. Seal and Open are
 * checked against fixed vectors, and the text-level Encrypt is then checked through them: the
 * nonce is read back from its output and the same text is sealed again by hand. Keys are passed to
 * the text level as hex, and texts travel as Base64 of nonce, ciphertext and tag. A refused input
 * comes back as an empty optional, with a reason in the error string where the caller gives one.
 * The tests share only the constant vector table and Hex(), so their order does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "identity/AesGcm.h"

using VektaFramework::AesGcm;
using VektaFramework::IsValidUtf8;
using Bytes = AesGcm::Bytes;

namespace {

// Decodes a literal of the tests. A typing error in it is reported with the text itself, and the
// empty fallback lets the test run on to its own checks instead of reading an empty optional.
Bytes Hex(const std::string& s) {
    auto b = AesGcm::DecodeHex(s);
    EXPECT_TRUE(b.has_value()) << s;
    return b.value_or(Bytes{});
}

// The published AES-128-GCM test cases with a 96-bit nonce (McGrew and Viega, test cases 1 to 4).
struct GcmVector {
    const char* name;
    const char* key;
    const char* nonce;
    const char* plain;
    const char* aad;
    // Cipher and tag are compared as text with the output of EncodeHex, so they must be written in
    // lower case; the fields above go through Hex().
    const char* cipher;
    const char* tag;
};

const GcmVector kVectors[] = {
    {"case1", "00000000000000000000000000000000", "000000000000000000000000", "", "", "", "58e2fccefa7e3061367f1d57a4e7455a"},
    {"case2", "00000000000000000000000000000000", "000000000000000000000000", "00000000000000000000000000000000", "",
     "0388dace60b6a392f328c2b971b2fe78", "ab6e47d42cec13bdf53a67b21257bddf"},
    {"case3", "feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aa"
     "fd255",
     "",
     "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091473"
     "f5985",
     "4d5c2af327cd64a62cf35abd2ba6fab4"},
    {"case4", "feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39",
     "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091",
     "5bc94fbc3221a5db94fae95ae7121a47"},
};

TEST(AesGcmTest, PublishedVectorsSealAndOpen) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.name);
        const Bytes key = Hex(v.key), nonce = Hex(v.nonce), plain = Hex(v.plain), aad = Hex(v.aad);
        const auto sealed = AesGcm::Seal(key, nonce, plain, aad);
        ASSERT_TRUE(sealed.has_value());
        // Seal puts the tag directly behind the ciphertext, so the expected text is the two
        // columns joined.
        EXPECT_EQ(AesGcm::EncodeHex(*sealed), std::string(v.cipher) + v.tag);

        const auto opened = AesGcm::Open(key, nonce, *sealed, aad);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, plain);

        // Any changed bit of the ciphertext, the tag or the associated data is refused.
        for (std::size_t i : {std::size_t{0}, sealed->size() - 1}) {
            // The last byte belongs to the tag. The first belongs to the ciphertext if there is
            // any, otherwise to the tag as well.
            Bytes bad = *sealed;
            bad[i] ^= 0x01;
            EXPECT_FALSE(AesGcm::Open(key, nonce, bad, aad).has_value()) << "byte " << i;
        }
        Bytes otherAad = aad;
        // Appending a byte, unlike flipping one, also works when the associated data is empty.
        otherAad.push_back(0);
        EXPECT_FALSE(AesGcm::Open(key, nonce, *sealed, otherAad).has_value());
        // The nonce is not part of the sealed bytes at this level, so Open depends on the caller
        // passing the same one.
        Bytes otherNonce = nonce;
        otherNonce[0] ^= 0x80;
        EXPECT_FALSE(AesGcm::Open(key, otherNonce, *sealed, aad).has_value());
    }
}

TEST(AesGcmTest, DecryptReadsNonceThenCiphertextThenTag) {
    // Test case 2 laid out as the service sends it: Base64 of nonce || ciphertext || tag. Its plain
    // text is sixteen zero bytes, which is valid UTF-8.
    const Bytes wire =
        Hex("000000000000000000000000"
            "0388dace60b6a392f328c2b971b2fe78"
            "ab6e47d42cec13bdf53a67b21257bddf");
    const auto text = AesGcm::Decrypt(AesGcm::EncodeBase64(wire), "00000000000000000000000000000000");
    ASSERT_TRUE(text.has_value());
    // The count form is needed: a literal of zero bytes would end at its first one and compare as
    // an empty string.
    EXPECT_EQ(*text, std::string(16, '\0'));
}

// Encrypt picks its nonce itself, so its output cannot be compared with a fixed text. The test
// takes the nonce from the output, seals again with it and expects the same bytes.
TEST(AesGcmTest, EncryptRoundTripsWithAFreshNonceEachTime) {
    const std::string key = "0123456789ABCDEFfedcba9876543210";  // either case of hex digit
    const std::string texts[] = {
        "",
        "a",
        R"({"ai":"100000000000000001","name":"张三","idNum":"110000190101010001"})",
        std::string(1000, 'x'),
    };
    for (const auto& plain : texts) {
        SCOPED_TRACE(plain.substr(0, 20));
        const auto a = AesGcm::Encrypt(plain, key);
        const auto b = AesGcm::Encrypt(plain, key);
        ASSERT_TRUE(a.has_value());
        ASSERT_TRUE(b.has_value());
        // Same text, same key, different result. Under GCM a nonce used twice with one key gives
        // away the XOR of the two plain texts.
        EXPECT_NE(*a, *b);
        const auto raw = AesGcm::DecodeBase64(*a);
        ASSERT_TRUE(raw.has_value());
        // GCM does not pad, so the size grows by 12 + 16 bytes only: "a" becomes 29 bytes before
        // Base64.
        EXPECT_EQ(raw->size(), plain.size() + AesGcm::NONCE_LEN + AesGcm::TAG_LEN);
        // The first twelve bytes are the nonce the rest was sealed with.
        const Bytes nonce(raw->begin(), raw->begin() + AesGcm::NONCE_LEN);
        const auto resealed = AesGcm::Seal(Hex(key), nonce, Bytes(plain.begin(), plain.end()));
        ASSERT_TRUE(resealed.has_value());
        EXPECT_EQ(Bytes(raw->begin() + AesGcm::NONCE_LEN, raw->end()), *resealed);

        // An empty optional is unequal to any string, so a refusal fails here too.
        EXPECT_EQ(AesGcm::Decrypt(*a, key), plain);
        EXPECT_EQ(AesGcm::Decrypt(*b, key), plain);
    }
    // Nonces do not repeat over many messages.
    std::set<std::string> nonces;
    for (int i = 0; i < 200; ++i) {
        const auto raw = AesGcm::DecodeBase64(AesGcm::Encrypt("same", key).value());
        // The set drops duplicates, so it reaches 200 entries only if no nonce came twice.
        nonces.insert(AesGcm::EncodeHex(Bytes(raw->begin(), raw->begin() + AesGcm::NONCE_LEN)));
    }
    EXPECT_EQ(nonces.size(), 200u);
}

TEST(AesGcmTest, KeysThatAreNotHexOrNotAnAesLengthAreRefused) {
    struct Case {
        const char* key;
        bool accepted;
    };
    const Case cases[] = {
        {"00112233445566778899aabbccddeeff", true},                                  // 16 bytes
        {"00112233445566778899aabbccddeeff0011223344556677", true},                  // 24 bytes
        {"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff", true},  // 32 bytes
        {"", false},
        {"00112233445566778899aabbccddeef", false},     // odd length
        {"00112233445566778899aabbccddee", false},      // 15 bytes
        {"00112233445566778899aabbccddeeff00", false},  // 17 bytes
        {"00112233445566778899aabbccddeefg", false},    // not a hex digit
        {"00112233445566778899aabbccddee f", false},
        {"0x112233445566778899aabbccddeeff", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::string error;
        const auto sealed = AesGcm::Encrypt("text", c.key, &error);
        EXPECT_EQ(sealed.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(AesGcm::Decrypt(*sealed, c.key), "text");
        } else {
            EXPECT_FALSE(error.empty());
            // The error must not quote the key, which is judged by its first eight characters.
            // Short keys are left out, since an empty text would be found in any message.
            if (std::string(c.key).size() > 8) {
                EXPECT_EQ(error.find(std::string(c.key).substr(0, 8)), std::string::npos);
            }
            EXPECT_FALSE(AesGcm::Decrypt("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", c.key).has_value());
        }
    }
}

TEST(AesGcmTest, DecryptRefusesDamagedOrForeignTexts) {
    const std::string key = "00112233445566778899aabbccddeeff";
    const std::string good = AesGcm::Encrypt("hello", key).value();
    std::string flipped = good;
    // Picks a different letter whatever stood there, so the text stays valid Base64. Character 20
    // carries the top six bits of byte 15, which lies in the ciphertext (bytes 12 to 16), so it is
    // the tag check that refuses it.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    const Bytes badUtf8Plain = {0xff, 0xfe};
    Bytes wire(AesGcm::NONCE_LEN, 7);
    // Sealed under the right key, so the tag matches and only the UTF-8 check is left to refuse
    // it. This must come before the insert below, while wire still holds just the twelve nonce
    // bytes.
    const auto sealedBad = AesGcm::Seal(Hex(key), wire, badUtf8Plain).value();
    wire.insert(wire.end(), sealedBad.begin(), sealedBad.end());

    struct Case {
        const char* what;
        std::string text;
        std::string key;
    };
    // The lengths are chosen to reach different checks. 27 bytes is one less than nonce and tag
    // need. "hello" gives 33 bytes or 44 characters; without the last four, 30 bytes remain, long
    // enough to be opened but with a wrong tag.
    const Case cases[] = {
        {"empty", "", key},
        {"not base64", "this is not base64!", key},
        {"shorter than nonce and tag", AesGcm::EncodeBase64(Bytes(27, 0)), key},
        {"changed character", flipped, key},
        {"cut short", good.substr(0, good.size() - 4), key},
        {"other key", good, "ffeeddccbbaa99887766554433221100"},
        {"bad key", good, "nothex"},
        {"plain text not UTF-8", AesGcm::EncodeBase64(wire), key},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AesGcm::Decrypt(c.text, c.key, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(AesGcmTest, Base64FollowsTheStandardAlphabet) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        const std::string p = c.plain;
        EXPECT_EQ(AesGcm::EncodeBase64(Bytes(p.begin(), p.end())), c.encoded);
        const auto back = AesGcm::DecodeBase64(c.encoded);
        ASSERT_TRUE(back.has_value()) << c.encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), p);
    }
    EXPECT_EQ(AesGcm::DecodeBase64("Zg"), (Bytes{'f'}));  // padding may be left off
    // Covers the digits 62 and 63: 111110 111111 111110 111111 regroups to fb ff bf.
    EXPECT_EQ(AesGcm::DecodeBase64("+/+/"), (Bytes{0xfb, 0xff, 0xbf}));
    // A single digit holds six bits, less than a byte. Also refused are incomplete or surplus
    // padding, white space, the URL alphabet and anything after the padding.
    for (const char* bad : {"Z", "Zg=", "Z===", "Zm9v\n", " Zm9v", "Zm-_", "Zg==Zg==", "=", "Zm9=v"})
        EXPECT_FALSE(AesGcm::DecodeBase64(bad).has_value()) << bad;
}

TEST(AesGcmTest, Utf8CheckRefusesMalformedSequences) {
    struct Case {
        // A std::string and not a char pointer, because one case has a zero byte in the middle.
        std::string text;
        bool valid;
    };
    // The refused sequences, decoded loosely: c0 af and e0 80 af both give 0x2f, ed a0 80 gives
    // U+D800, and f4 90 80 80 gives U+110000, one past the last code point.
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"张三", true},
        {"\xf0\x9f\x98\x80", true},  // U+1F600
        {std::string("a\0b", 3), true},
        {"\xc0\xaf", false},          // overlong '/'
        {"\xe0\x80\xaf", false},      // overlong
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
        {"\xe5\xbc", false},          // cut short
        {"\x80", false},              // stray continuation
        {"\xe5\x41\x41", false},      // continuation missing
    };
    // The text is shown in hex because malformed bytes would not print readably.
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << AesGcm::EncodeHex(Bytes(c.text.begin(), c.text.end()));
}

}  // namespace
