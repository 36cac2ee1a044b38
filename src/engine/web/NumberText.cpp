// Number texts where the C++ library has no floating-point <charconv> (the browser build): the
// shortest "%g" precision that reads back exactly, and strtod behind the strict checks that
// std::from_chars makes. The page's C library always runs in the "C" locale.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/NumberText.h"

namespace engine {
namespace {

template <typename T>
std::string Shortest(T value, int maxDigits) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
    }
    return buf;
}

}  // namespace

std::string ShortestText(double value) { return Shortest(value, 17); }
std::string ShortestText(float value) { return Shortest(value, 9); }

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty() || text.size() > 400) return false;
    const char c = text.front();
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'i' || c == 'I' || c == 'n' || c == 'N')) return false;
    for (char ch : text)
        if (ch == 'x' || ch == 'X' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') return false;
    const std::string s(text);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    out = d;
    return true;
}

}  // namespace engine
