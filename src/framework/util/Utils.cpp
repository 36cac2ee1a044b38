/*
 * Formats large numbers with unit suffixes and supplies random digit strings, whole powers and
 * delayed calls. ConvertToSymbol takes its suffix from a table built once, then rounds the scaled
 * value and prints it through the two local number helpers.
 */
#include "framework/util/Utils.h"

#include <cfenv>
#include <charconv>
#include <cmath>

#include "engine/NumberText.h"

namespace VektaFramework {

namespace {

// The index is the power of 1000: 1 is K, 4 is T, 5 is AA. The 5 fixed entries and 26 * 26 pairs
// make 681.
std::vector<std::string> GetCombineSymbols() {
    std::vector<std::string> symbols{"", "K", "M", "B", "T"};
    symbols.reserve(681);
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) symbols.push_back(std::string{a, b});
    return symbols;
}

// Rounds to `decimals` places, a midpoint going to the even neighbour (as the number prints).
double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // When scaling overflows, the value is returned unrounded.
    if (!std::isfinite(scaled)) return value;
    const int saved = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(saved);
    return rounded / scale;
}

// Shortest text that reads back as the same number, without exponent for ordinary magnitudes.
std::string GeneralNumber(double value) {
    if (value == 0) value = 0;  // no "-0"
    std::string text = engine::ShortestText(value);
    return text.empty() ? "0" : text;
}

}  // namespace

const std::vector<std::string>& Utils::numberSymbols() {
    static const std::vector<std::string> symbols = GetCombineSymbols();
    return symbols;
}

std::string Utils::ConvertToSymbol(double data, int decimalPlaces) {
    const auto& symbols = numberSymbols();
    if (!std::isfinite(data)) return GeneralNumber(0);
    if (decimalPlaces < 0) decimalPlaces = 0;
    if (decimalPlaces > 15) decimalPlaces = 15;
    // Smallest i with |data| < 1000^(i+1); the table's last suffix serves anything larger.
    size_t i = 0;
    double unit = 1;
    const double magnitude = std::fabs(data);
    // For 1500 one pass gives unit 1000 and i = 1; 1500 is below 1000000, so the suffix is K.
    while (i + 1 < symbols.size() && magnitude >= unit * 1000) {
        unit *= 1000;
        ++i;
    }
    const double scaled = data / unit;
    // Values below 1000 lose their fraction whatever decimalPlaces says: 12.5 becomes 12.
    const double rounded = RoundHalfEven(scaled, data < 1000 ? 0 : decimalPlaces);
    return GeneralNumber(rounded) + symbols[i];
}

std::string Utils::GetRandomNumberString(int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<size_t>(length));
    for (int k = 0; k < length; ++k) out.push_back(static_cast<char>('0' + engine::Random::Range(0, 10)));
    return out;
}

float Utils::Pow(float f, int p) {
    float result = 1;
    for (int k = 0; k < p; ++k) result *= f;
    return result;
}

namespace {
// The parameters are taken by value, so they live in the coroutine while it waits, after the
// caller has returned.
engine::Co DelayInvokeRun(float time, std::function<void()> call, bool unscale) {
    if (unscale)
        co_await engine::WaitForSecondsRealtime(time);
    else
        co_await engine::WaitForSeconds(time);
    if (call) call();
    co_await engine::NextFrame();
}
}  // namespace

engine::CoroutineHandle Utils::DelayInvoke(engine::Component* behaviour, float time, std::function<void()> call, bool unscale) {
    // No owner means nothing is scheduled and the handle is 0.
    if (!engine::Exists(behaviour)) return 0;
    return behaviour->StartCoroutine(DelayInvokeRun(time, std::move(call), unscale));
}

}  // namespace VektaFramework
