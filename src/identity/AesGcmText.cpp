// The text helpers of the identity cipher (hexadecimal keys, the UTF-8 check of decrypted
// answers), the same with or without a cipher library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "identity/AesGcm.h"

namespace VektaFramework {
namespace {

// Returns 0 to 15 for a digit of either case and -1 otherwise, which DecodeHex takes as a reason
// to refuse the whole text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<AesGcm::Bytes> AesGcm::DecodeHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    // The even length checked above keeps hex[i + 1] in range. "4f" gives 4 * 16 + 15 = 79; empty
    // text gives an empty list, not a refusal.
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

// Decodes one sequence per turn: the lead byte sets the length, the following bytes add their
// bits, and the finished value is range-checked.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        // Leads c0 and c1 are left out because they could only begin overlong forms.
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07;
        } else
            return false;
        // i + extra is the index of the sequence's last byte, so it has to stay below n.
        if (i + static_cast<std::size_t>(extra) >= n) return false;  // sequence cut short
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xc0) != 0x80) return false;
            // Each following byte adds six bits: e4 b8 ad goes 0x4, 0x138, 0x4e2d.
            cp = (cp << 6) | (cc & 0x3f);
        }
        // A short value in a long form is refused here: e0 80 80 passes the byte checks but
        // decodes to 0, below 0x800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace VektaFramework
