#pragma once
// The one way the game reads JSON that comes from outside: saves, stored preferences, device
// data and plugin reports, server and host answers, scenarios. A text longer than its bound or
// nested deeper than kMaxJsonDepth is refused before it is parsed, so a hostile document can
// neither take the memory nor overflow the stack in the code that later copies, prints or walks
// it. Include only in .cpp files (it pulls in the full JSON library).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any document of ours (a save nests 4 levels, a server answer 5).
constexpr int kMaxJsonDepth = 64;
// A save, a preference file or the device data is a few KB.
constexpr size_t kMaxRecordJsonBytes = 1u << 20;
// A scenario of the simulator: a board and a long list of actions.
constexpr size_t kMaxScenarioJsonBytes = 16u << 20;

// How deep objects and arrays nest in `text` (texts inside strings do not count); counted
// without parsing, in one pass.
int JsonNestingDepth(std::string_view text);

// Why a text is refused before parsing ("is larger than N bytes", "nests deeper than N levels"),
// or empty when it may be parsed.
std::string JsonBoundError(std::string_view text, size_t maxBytes, int maxDepth = kMaxJsonDepth);

// Parses `text` within the bounds; none (with the reason in `error` when given) when it is too
// large, too deep or not JSON. `comments` accepts // and /* */ comments.
template <class J = nlohmann::ordered_json>
std::optional<J> ReadJson(std::string_view text, size_t maxBytes, std::string* error = nullptr, bool comments = false) {
    std::string why = JsonBoundError(text, maxBytes);
    if (why.empty()) {
        J j = J::parse(text.begin(), text.end(), nullptr, false, comments);
        if (!j.is_discarded()) return j;
        why = "is not valid JSON";
    }
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace engine
