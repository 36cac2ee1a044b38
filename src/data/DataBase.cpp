/*
 * Turns records into JSON text and back, using the ToJson, FromJson and Repair of each record
 * type. Reading parses first, then fills the members, then brings them into range. Both later
 * steps add to one list of notes, which RepairsText can join.
 */
#include "data/DataBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"

namespace VektaFramework {

std::string DataBase::ToJsonText() const {
    // The ordered form keeps the fields in the order written; the replace handler substitutes
    // invalid UTF-8, where the default would throw.
    nlohmann::ordered_json j;
    ToJson(j);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string RepairsText(const Repairs& repairs) {
    std::string out;
    for (const auto& r : repairs) out += (out.empty() ? "" : "; ") + r;
    return out;
}

namespace {
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void KeepWithin(Repairs& repairs, const char* name, float& value, float lo, float hi, float fallback) {
    // NaN fails both comparisons and so goes on to the repair. Within 0..1, 1.5 becomes 1, -0.2
    // becomes 0 and NaN becomes the fallback.
    if (value >= lo && value <= hi) return;
    const float fixed = std::isnan(value) ? fallback : value < lo ? lo : hi;
    repairs.push_back("member \"" + std::string(name) + "\" holds " + Number(value) + ", outside " + Number(lo) + ".." +
                      Number(hi) + "; set to " + Number(fixed));
    value = fixed;
}

bool DataBase::FromJsonText(const std::string& text, std::string& error, Repairs* repairs) {
    auto parsed = engine::ReadJson<nlohmann::json>(text, engine::kMaxRecordJsonBytes, &error);
    if (!parsed) {
        error = "the text " + error;
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = "the text is not a JSON object";
        return false;
    }
    // The record is first touched here, after both refusals, so a false result leaves it
    // unchanged.
    Repairs notes;
    FromJson(j, notes);
    Repair(notes);
    if (repairs) repairs->insert(repairs->end(), notes.begin(), notes.end());
    return true;
}

bool DataBase::HasField(const std::string& name) const {
    auto names = FieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace VektaFramework
