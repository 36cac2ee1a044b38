/*
 * Turns 32 bytes from OpenSSL's random generator into 43 characters of URL-safe text, and hashes
 * such text with SHA-256 into 64 hexadecimal characters. The digest is taken over the token's
 * text, not over the raw bytes behind it.
 */
#include "Token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace gameserver {

std::string NewToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a session token");
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned bits = 0;
    int have = 0;
    for (unsigned char b : bytes) {
        bits = (bits << 8) | b;
        have += 8;
        while (have >= 6) {
            have -= 6;
            out += kAlphabet[(bits >> have) & 63];
        }
    }
    // 256 bits fill 42 characters and leave 4 bits; two zero bits complete the 43rd.
    if (have > 0) out += kAlphabet[(bits << (6 - have)) & 63];
    return out;
}

std::string TokenDigest(const std::string& token) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(token.data(), token.size(), md, &len, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned i = 0; i < len; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 15];
    }
    return out;
}

}  // namespace gameserver
