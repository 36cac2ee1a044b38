// The identity check's part of a new platform (TS_PLATFORM, cmake/Platforms.cmake): copy this
// folder to identity/<platform>/ and write each function with the platform's cipher. As it
// stands the platform has no AES-GCM: every call fails and says so, and the identity check
// reports it cannot encrypt (nothing is sent in the clear).
// Owed (identity/AesGcm.h): AES in GCM mode with a fresh random 12-byte nonce per message and the
// 16-byte tag after the ciphertext, Base64 in the standard alphabet, nothing written to any log.
// The desktop and a phone: OpenSSL (openssl/AesGcm.cpp).
#include <optional>
#include <string>
#include <string_view>

#include "identity/AesGcm.h"

namespace VektaFramework {

namespace {
void Unavailable(std::string* error) {
    if (error) *error = "this platform has no AES-GCM";
}
}  // namespace

std::string AesGcm::EncodeBase64(const Bytes&) { return {}; }
std::optional<AesGcm::Bytes> AesGcm::DecodeBase64(std::string_view) { return std::nullopt; }
std::optional<AesGcm::Bytes> AesGcm::Seal(const Bytes&, const Bytes&, const Bytes&, const Bytes&) { return std::nullopt; }
std::optional<AesGcm::Bytes> AesGcm::Open(const Bytes&, const Bytes&, const Bytes&, const Bytes&) { return std::nullopt; }
std::optional<std::string> AesGcm::Encrypt(std::string_view, std::string_view, std::string* error) {
    Unavailable(error);
    return std::nullopt;
}
std::optional<std::string> AesGcm::Decrypt(std::string_view, std::string_view, std::string* error) {
    Unavailable(error);
    return std::nullopt;
}

}  // namespace VektaFramework
