#pragma once
// AES in GCM mode as the anti-addiction service expects it: the key is the game's secret key written
// as hexadecimal text, every message gets a fresh random 12-byte nonce, no associated data, and the
// 16-byte tag follows the ciphertext. The wire form is Base64 of nonce || ciphertext || tag.
//
// All of it is OpenSSL (libcrypto): the cipher, the random bytes and the Base64 alphabet. Nothing
// here writes to any log; the key and the plain text never leave these functions except as results.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VektaFramework {

class AesGcm {
public:
    static constexpr const char* ALGORITHM_NAME = "AES";
    static constexpr int NONCE_LEN = 12;
    static constexpr int ALGORITHM_KEY_SIZE = 16;
    static constexpr int TAG_LEN = 16;

    using Bytes = std::vector<std::uint8_t>;

    // Encrypts the UTF-8 text under the hexadecimal key. Empty when the key is not hexadecimal or
    // not 16, 24 or 32 bytes long, or when no random nonce could be drawn; `error` then says why
    // (the reason never contains the key).
    static std::optional<std::string> Encrypt(std::string_view plainText, std::string_view secretKey,
                                              std::string* error = nullptr);
    // Reverses Encrypt. Empty when the key is bad, the text is not Base64, too short to hold a nonce
    // and a tag, fails authentication, or the plain text is not valid UTF-8.
    static std::optional<std::string> Decrypt(std::string_view cipherText, std::string_view secretKey,
                                              std::string* error = nullptr);

    // The building blocks, exposed for known-answer checks.
    // Hexadecimal text (either case, even length) to bytes; empty on any other character.
    static std::optional<Bytes> DecodeHex(std::string_view hex);
    static std::string EncodeHex(const Bytes& bytes);
    static std::string EncodeBase64(const Bytes& bytes);
    // Standard alphabet; the "=" padding may be left off. Empty on anything else.
    static std::optional<Bytes> DecodeBase64(std::string_view text);
    // ciphertext || tag of `plain` with an explicit nonce (12 bytes) and associated data.
    static std::optional<Bytes> Seal(const Bytes& key, const Bytes& nonce, const Bytes& plain, const Bytes& aad = {});
    // The plain bytes of ciphertext || tag, or empty when the tag does not verify.
    static std::optional<Bytes> Open(const Bytes& key, const Bytes& nonce, const Bytes& sealed, const Bytes& aad = {});
    // True when AES accepts a key of this many bytes.
    static bool IsValidKeyLength(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }
};

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace VektaFramework
