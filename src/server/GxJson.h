#pragma once
// Reading answer members of the game server safely (include in .cpp files only). Numbers must
// fit a 32-bit integer; a decimal text is read as a number; anything else is rejected, never
// guessed.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Gxtech::json {

using Json = nlohmann::ordered_json;

// Compact text with members in order; invalid UTF-8 in a text is replaced, never thrown on.
std::string Compact(const Json& j);
std::string Pretty(const Json& j, int indent);

// The value as a 32-bit integer: integers in range, whole floating numbers in range, decimal
// texts ("-2"); none for anything else.
std::optional<std::int32_t> ToInt(const Json& v);
// The value as text: a string as it is, a number or boolean as its JSON text; none for null,
// objects and arrays.
std::optional<std::string> ToText(const Json& v);

// A copy fit for a log line: the values of every "token" and "openid" member, at any depth,
// replaced by "***" (they say who the player is to the server).
Json Redacted(const Json& j);

// The member of an object, or nullptr (also when `obj` is not an object).
const Json* Member(const Json& obj, const char* key);

// Parses an answer body; none when it is not JSON, is larger than an answer may be or nests
// deeper than the client accepts.
std::optional<Json> Parse(const std::string& text);

}  // namespace Gxtech::json
