/*
 * Converts colours to and from names and stored numbers; kNames is indexed by the enum's value, so
 * its order and the 0..6 limits must follow the enumeration.
 */
#include "record/ColorType.h"

namespace {
constexpr const char* kNames[] = {"Blue", "Green", "Purple", "Red", "Yellow", "Colour", "None"};
}

const char* ColorTypeName(ColorType c) {
    const int v = ToInt(c);
    return (v >= 0 && v <= 6) ? kNames[v] : "None";
}

bool ParseColorType(std::string_view text, ColorType& out) {
    for (int i = 0; i <= 6; ++i) {
        if (text == kNames[i]) {
            out = static_cast<ColorType>(i);
            return true;
        }
    }
    return false;
}

bool ColorTypeFromInt(long long value, ColorType& out) {
    if (value < 0 || value > 6) return false;
    out = static_cast<ColorType>(value);
    return true;
}
