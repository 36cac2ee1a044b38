#pragma once
// Colour of a cell. The numbers are stored in the player record and index sprite lists and label
// colours, so they never change. Header only: the rules model (board/rules/) uses it without the
// record's library.
#include <cstdint>
#include <string>
#include <string_view>

enum class ColorType : std::int32_t {
    Blue = 0,
    Green = 1,
    Purple = 2,
    Red = 3,
    Yellow = 4,
    Colour = 5,  // rainbow: matches every colour
    None = 6,    // no colour; as a second colour: the cell has none
};

inline int ToInt(ColorType c) { return static_cast<int>(c); }

inline constexpr const char* kColorTypeNames[] = {"Blue", "Green", "Purple", "Red", "Yellow", "Colour", "None"};

// "Blue" ... "Yellow", "Colour", "None"; "None" for a value outside the enumeration.
inline const char* ColorTypeName(ColorType c) {
    const int v = ToInt(c);
    return (v >= 0 && v <= 6) ? kColorTypeNames[v] : "None";
}
// The colour named `text` (exact, case-sensitive); false when no colour has that name.
inline bool ParseColorType(std::string_view text, ColorType& out) {
    for (int i = 0; i <= 6; ++i) {
        if (text == kColorTypeNames[i]) {
            out = static_cast<ColorType>(i);
            return true;
        }
    }
    return false;
}
// The colour with this stored number; false for a number outside 0..6.
inline bool ColorTypeFromInt(long long value, ColorType& out) {
    if (value < 0 || value > 6) return false;
    out = static_cast<ColorType>(value);
    return true;
}
// One of the five ordinary colours (not rainbow, not none).
inline bool IsOrdinaryColor(ColorType c) { return ToInt(c) >= 0 && ToInt(c) <= 4; }
