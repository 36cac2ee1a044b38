// AES-GCM in a web page: the browser build has no OpenSSL, so the cipher is left out and every
// call reports that (the identity check cannot run there). The text helpers work as everywhere.
#include "identity/AesGcm.h"

#include "engine/Log.h"

namespace VektaFramework {
namespace {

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
