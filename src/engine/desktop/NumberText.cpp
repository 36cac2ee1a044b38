// Number texts through the standard library's <charconv>.
#include "engine/NumberText.h"

#include <charconv>

namespace engine {
namespace {

template <typename T>
std::string Shortest(T value) {
    // std::to_chars without a precision writes the fewest digits that read back as the same value,
    // and it adds no terminator.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return {};
    return std::string(buf, end);
}

}  // namespace

std::string ShortestText(double value) { return Shortest(value); }
std::string ShortestText(float value) { return Shortest(value); }

bool ParseNumber(std::string_view text, double& out) {
    double d = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars stops at the first character it cannot use, so "12px" fails here; `out` stays
    // untouched.
    if (ec != std::errc{} || p != text.data() + text.size() || text.empty()) return false;
    out = d;
    return true;
}

}  // namespace engine
