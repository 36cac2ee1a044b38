#pragma once
// Colour of a cell. The numbers are stored in the player record and index sprite lists and label
// colours, so they never change.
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

// "Blue" ... "Yellow", "Colour", "None"; "None" for a value outside the enumeration.
const char* ColorTypeName(ColorType c);
// The colour named `text` (exact, case-sensitive); false when no colour has that name.
bool ParseColorType(std::string_view text, ColorType& out);
// The colour with this stored number; false for a number outside 0..6.
bool ColorTypeFromInt(long long value, ColorType& out);

inline int ToInt(ColorType c) { return static_cast<int>(c); }
// One of the five ordinary colours (not rainbow, not none).
inline bool IsOrdinaryColor(ColorType c) { return ToInt(c) >= 0 && ToInt(c) <= 4; }
