// AES-GCM in a web page: the browser build has no OpenSSL, so the cipher is left out and every
// call reports that (the identity check cannot run there). The text helpers work as everywhere.
#include "identity/AesGcm.h"

#include "engine/Log.h"

namespace VektaFramework {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* kUnavailable = "AES-GCM is not part of the browser build";

void Unavailable(std::string* error) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::Log::Warning(std::string("identity: ") + kUnavailable + "; the identity service cannot be used");
    }
    if (error) *error = kUnavailable;
}

}  // namespace

std::optional<AesGcm::Bytes> AesGcm::DecodeHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string AesGcm::EncodeHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::string AesGcm::EncodeBase64(const Bytes&) {
    Unavailable(nullptr);
    return {};
}

std::optional<AesGcm::Bytes> AesGcm::DecodeBase64(std::string_view) {
    Unavailable(nullptr);
    return std::nullopt;
}

std::optional<AesGcm::Bytes> AesGcm::Seal(const Bytes&, const Bytes&, const Bytes&, const Bytes&) {
    Unavailable(nullptr);
    return std::nullopt;
}

std::optional<AesGcm::Bytes> AesGcm::Open(const Bytes&, const Bytes&, const Bytes&, const Bytes&) {
    Unavailable(nullptr);
    return std::nullopt;
}

std::optional<std::string> AesGcm::Encrypt(std::string_view, std::string_view, std::string* error) {
    Unavailable(error);
    return std::nullopt;
}

std::optional<std::string> AesGcm::Decrypt(std::string_view, std::string_view, std::string* error) {
    Unavailable(error);
    return std::nullopt;
}

}  // namespace VektaFramework
