#pragma once
// Conversions of plugin values (JSON members and report texts) into typed values. Values that
// come from outside are checked: a conversion that does not fit returns false and leaves the
// output alone. Include only in .cpp files.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace VektaFramework {

class PlatformText {
public:
    // A JSON number that is a whole value within the 32-bit range, or text holding one.
    static bool ToInt32(const nlohmann::ordered_json& v, std::int32_t& out);
    // A JSON boolean, a number (non-zero is true), or the text "true"/"false" in any case.
    static bool ToBool(const nlohmann::ordered_json& v, bool& out);
    // Text: a JSON string as it stands, any other value as its compact JSON, a JSON null as empty.
    static std::string ToText(const nlohmann::ordered_json& v);
    // A finite decimal number written in the C locale ("12.5", "-3", "1e2"); surrounding blanks
    // are allowed, anything else is not.
    static bool ParseDecimal(std::string_view text, float& out);
    // Compact JSON that never throws on invalid UTF-8 (it is replaced).
    static std::string Dump(const nlohmann::ordered_json& v);
};

}  // namespace VektaFramework
