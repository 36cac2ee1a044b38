/*
 * Encrypts and decrypts text with AES-GCM through OpenSSL. Encrypt turns the hexadecimal key into
 * bytes, draws a fresh nonce, calls Seal and encodes nonce, cipher text and tag, in that order, as
 * one Base64 text. Decrypt undoes these steps in reverse and gives text back only after Open has
 * verified the tag. Seal and Open work on raw bytes and report failure as an empty optional, while
 * the two text functions also fill the caller's error string.
 */
#include "identity/AesGcm.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace VektaFramework {
namespace {

// Lets CtxPtr free the cipher context on every early return in Seal and Open.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// The key length alone picks the AES variant: 16 bytes give AES-128, 24 give AES-192 and 32 give
// AES-256. Other lengths give null, which Seal and Open turn into a failure.
const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16: return EVP_aes_128_gcm();
        case 24: return EVP_aes_192_gcm();
        case 32: return EVP_aes_256_gcm();
        default: return nullptr;
    }
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Key bytes and plain texts are overwritten before their memory is given back.
struct Wiped {
    // This is a reference, so a Wiped must be declared after the vector it guards: it is then
    // destroyed first, while the bytes still exist. OPENSSL_cleanse is used because a plain memset
    // before a release may be optimised away.
    AesGcm::Bytes& bytes;
    ~Wiped() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Callers may pass null when they don't want the reason. The string is written only on failure, so
// success leaves its old content.
void SetError(std::string* error, const char* what) {
    if (error) *error = what;
}

// Checks the key text and turns it into bytes; the reason for a refusal names no key material.
std::optional<AesGcm::Bytes> KeyBytes(std::string_view secretKey, std::string* error) {
    auto key = AesGcm::DecodeHex(secretKey);
    if (!key) {
        SetError(error, "the secret key is not hexadecimal text");
        return std::nullopt;
    }
    // The length is counted in bytes here but in digits in the message: 32 digits decode to 16
    // bytes.
    if (!AesGcm::IsValidKeyLength(key->size())) {
        SetError(error, "the secret key must be 32, 48 or 64 hexadecimal digits");
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::string AesGcm::EncodeBase64(const Bytes& bytes) {
    // Each started group of three bytes takes four characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator and
    // is not counted in n.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<AesGcm::Bytes> AesGcm::DecodeBase64(std::string_view text) {
    // EVP_DecodeBlock skips surrounding blanks and decodes "=" as zero bytes, so the text is checked
    // here first: alphabet characters, then at most two "=" at the very end.
    std::size_t body = text.size();
    // Stopping at two leaves a third "=" inside the body, where the alphabet check refuses it.
    std::size_t pads = 0;
    while (body > 0 && text[body - 1] == '=' && pads < 2) {
        --body;
        ++pads;
    }
    for (std::size_t i = 0; i < body; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    if (body % 4 == 1) return std::nullopt;                       // no whole byte in the last group
    if (pads > 0 && (body + pads) % 4 != 0) return std::nullopt;  // padding must complete the group
    std::string padded(text.substr(0, body));
    // Text without padding is accepted and completed here. "TQ" has a body of 2, so missing is 2
    // and "TQ==" is decoded; "TQ=" was already refused above because 3 is not a multiple of 4.
    const std::size_t missing = (4 - body % 4) % 4;
    padded.append(missing, '=');
    Bytes out(padded.size() / 4 * 3);
    // Empty text is valid and decodes to no bytes; it is not a failure.
    if (padded.empty()) return out;
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(padded.data()), static_cast<int>(padded.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes, so they are cut off here: "TQ==" yields n
    // = 3, and 3 - 2 leaves the one real byte.
    out.resize(static_cast<std::size_t>(n) - missing);
    return out;
}

// Returns the cipher text, as long as the plain text, followed by the tag. The additional data is
// authenticated but not part of the result, so Open must be given the same bytes.
std::optional<AesGcm::Bytes> AesGcm::Seal(const Bytes& key, const Bytes& nonce, const Bytes& plain, const Bytes& aad) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher || nonce.size() != static_cast<std::size_t>(NONCE_LEN)) return std::nullopt;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    // The order matters: the cipher is chosen first, then the nonce length is set, and only then
    // are the key and nonce loaded, because loading the nonce depends on its length.
    if (EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
        return std::nullopt;
    int len = 0;
    // A null output pointer tells OpenSSL that these bytes are additional data. They must go in
    // before the text.
    if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    Bytes out(plain.size() + TAG_LEN);
    int written = 0;
    // An empty plain text is allowed; the result is then the tag alone.
    if (!plain.empty()) {
        if (EVP_EncryptUpdate(ctx.get(), out.data(), &len, plain.data(), static_cast<int>(plain.size())) != 1)
            return std::nullopt;
        written = len;
    }
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &len) != 1) return std::nullopt;
    written += len;
    // The tag can be read only after the final call has completed it.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_LEN, out.data() + written) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written) + TAG_LEN);
    return out;
}

std::optional<AesGcm::Bytes> AesGcm::Open(const Bytes& key, const Bytes& nonce, const Bytes& sealed, const Bytes& aad) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    // The size check also protects the subtraction below, which is unsigned and would wrap for
    // input shorter than the tag.
    if (!cipher || nonce.size() != static_cast<std::size_t>(NONCE_LEN) || sealed.size() < static_cast<std::size_t>(TAG_LEN))
        return std::nullopt;
    const std::size_t cipherLen = sealed.size() - TAG_LEN;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
        return std::nullopt;
    int len = 0;
    // Additional data that differs from what Seal was given makes the final call fail.
    if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    Bytes out(cipherLen + TAG_LEN);  // room for the final block, which GCM leaves empty
    int written = 0;
    if (cipherLen > 0) {
        if (EVP_DecryptUpdate(ctx.get(), out.data(), &len, sealed.data(), static_cast<int>(cipherLen)) != 1) return std::nullopt;
        written = len;
    }
    // The expected tag goes in before the final call, which is where GCM verifies it.
    Bytes tag(sealed.end() - TAG_LEN, sealed.end());
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_LEN, tag.data()) != 1) return std::nullopt;
    // Bytes already in out are unverified until this succeeds, so a failure returns none of them.
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &len) != 1) return std::nullopt;
    written += len;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> AesGcm::Encrypt(std::string_view plainText, std::string_view secretKey, std::string* error) {
    auto key = KeyBytes(secretKey, error);
    if (!key) return std::nullopt;
    // From here on, every return wipes the key bytes.
    Wiped keyWiped{*key};
    // The nonce comes from OpenSSL's cryptographic generator, never from the game's seeded random
    // source: a repeated nonce under one key would expose the plain texts.
    Bytes nonce(NONCE_LEN);
    if (RAND_bytes(nonce.data(), NONCE_LEN) != 1) {
        SetError(error, "no random nonce could be drawn");
        return std::nullopt;
    }
    // The text is copied into bytes because Seal takes a vector; the guard below wipes this copy.
    Bytes plain(plainText.begin(), plainText.end());
    Wiped plainWiped{plain};
    auto sealed = Seal(*key, nonce, plain);
    if (!sealed) {
        SetError(error, "the cipher failed");
        return std::nullopt;
    }
    // The nonce is not secret and travels in front, where Decrypt looks for it. Changing this
    // order would make existing cipher texts unreadable.
    Bytes wire = nonce;
    wire.insert(wire.end(), sealed->begin(), sealed->end());
    return EncodeBase64(wire);
}

std::optional<std::string> AesGcm::Decrypt(std::string_view cipherText, std::string_view secretKey, std::string* error) {
    // The key is checked before the cipher text, so when both are bad the error names the key.
    auto key = KeyBytes(secretKey, error);
    if (!key) return std::nullopt;
    Wiped keyWiped{*key};
    auto wire = DecodeBase64(cipherText);
    if (!wire) {
        SetError(error, "the cipher text is not Base64");
        return std::nullopt;
    }
    // A text of exactly this size is valid and holds an empty plain text. The check also keeps the
    // iterator arithmetic below within the buffer.
    if (wire->size() < static_cast<std::size_t>(NONCE_LEN + TAG_LEN)) {
        SetError(error, "the cipher text is too short");
        return std::nullopt;
    }
    Bytes nonce(wire->begin(), wire->begin() + NONCE_LEN);
    Bytes sealed(wire->begin() + NONCE_LEN, wire->end());
    // A wrong key and altered cipher text look the same here, since both fail the tag check.
    auto plain = Open(*key, nonce, sealed);
    if (!plain) {
        SetError(error, "the cipher text does not authenticate under this key");
        return std::nullopt;
    }
    Wiped plainWiped{*plain};
    std::string text(plain->begin(), plain->end());
    // Authentication proves only that the bytes are unchanged, not that they are text, so the
    // encoding is checked separately.
    if (!IsValidUtf8(text)) {
        SetError(error, "the plain text is not UTF-8");
        return std::nullopt;
    }
    return text;
}

}  // namespace VektaFramework
