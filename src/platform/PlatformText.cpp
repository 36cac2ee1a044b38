/*
 * Converts loosely typed plugin values into C++ types, accepting both native JSON values and their
 * text forms. Text is trimmed first and must then match as a whole. Each checked conversion writes
 * its output only on success, which lets callers preload a default.
 */
#include "platform/PlatformText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/NumberText.h"

namespace VektaFramework {

namespace {
// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters by hand, so the result does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

bool PlatformText::ToInt32(const nlohmann::ordered_json& v, std::int32_t& out) {
    // A double holds both 32-bit limits exactly, so the casts back to integers below lose nothing.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_integer()) {
        // The library counts unsigned values as integers too. They are checked separately because
        // 18446744073709551615 read as a signed 64-bit value would wrap to -1 and pass.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(hi)) return false;
            out = static_cast<std::int32_t>(u);
            return true;
        }
        auto i = v.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(lo) || i > static_cast<std::int64_t>(hi)) return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The range is tested before the cast, since converting an out-of-range double is
        // undefined. 3.0 passes and 2.5 does not.
        if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
        out = static_cast<std::int32_t>(d);
        return true;
    }
    if (v.is_string()) {
        std::string_view s = Trim(v.get_ref<const std::string&>());
        // std::from_chars does not accept a leading plus sign, so "+7" needs it removed.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        std::int32_t r = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
        // The end pointer must reach the end of the text: "12a" stops at the letter and is
        // refused, while "2147483648" fails through the error code.
        if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return false;
        out = r;
        return true;
    }
    return false;
}

bool PlatformText::ToBool(const nlohmann::ordered_json& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number()) {
        out = v.get<double>() != 0.0;
        return true;
    }
    if (v.is_string()) {
        std::string_view s = Trim(v.get_ref<const std::string&>());
        if (EqualsNoCase(s, "true")) {
            out = true;
            return true;
        }
        if (EqualsNoCase(s, "false")) {
            out = false;
            return true;
        }
    }
    // Reached by null, objects, arrays and other texts; the text "1" is refused although the
    // number 1 is true.
    return false;
}

std::string PlatformText::ToText(const nlohmann::ordered_json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    return Dump(v);
}

bool PlatformText::ParseDecimal(std::string_view text, float& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double d = 0;
    if (!engine::ParseNumber(s, d) || !std::isfinite(d)) return false;
    // Checked before narrowing: 1e39 is finite as a double but larger than a float can hold.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

std::string PlatformText::Dump(const nlohmann::ordered_json& v) {
    // An indent of -1 keeps the output on one line, and the false leaves non-ASCII characters as
    // UTF-8 instead of escaping them.
    return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace VektaFramework
