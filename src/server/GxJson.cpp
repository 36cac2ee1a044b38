/*
 * Converts JSON values of the server's answers strictly, giving none or a null pointer where a
 * value does not fit, so handlers can check before they store. It also makes the texts for logs,
 * with identifying members masked.
 */
#include "server/GxJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Http.h"
#include "engine/JsonReader.h"

namespace Gxtech::json {

std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Pretty(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

std::optional<std::int32_t> ToInt(const Json& v) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // 64-bit signed range would wrap there and could pass the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= lo && i <= hi) return static_cast<std::int32_t>(i);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 gives 3 and 3.5 gives none. The range is tested before the cast because casting a
        // double that does not fit is undefined.
        if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d <= hi) return static_cast<std::int32_t>(d);
        return std::nullopt;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        std::int32_t out = 0;
        const char* b = s.data();
        const char* e = s.data() + s.size();
        // from_chars does not accept a leading plus sign.
        if (b != e && *b == '+') ++b;
        auto [p, ec] = std::from_chars(b, e, out);
        // The whole text must be used up, so "12a" and an empty text give none.
        if (ec == std::errc() && p == e && b != e) return out;
    }
    return std::nullopt;
}

std::optional<std::string> ToText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() || v.is_boolean()) return Compact(v);
    return std::nullopt;
}

Json Redacted(const Json& j) {
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j) out.push_back(Redacted(e));
        return out;
    }
    if (!j.is_object()) return j;
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
        out[it.key()] = it.key() == "token" || it.key() == "openid" ? Json("***") : Redacted(it.value());
    return out;
}

const Json* Member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    // Points into `obj`, so it is valid only while `obj` lives and is not changed.
    return it == obj.end() ? nullptr : &*it;
}

std::optional<Json> Parse(const std::string& text) { return engine::ReadJson(text, engine::kMaxAnswerBytes); }

}  // namespace Gxtech::json
