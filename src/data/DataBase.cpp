/*
 * Turns a record into JSON text and back through the virtual ToJson, FromJson and Check of its
 * type.
 */
#include "data/DataBase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"

namespace VektaFramework {

std::string DataBase::ToJsonText() const {
    nlohmann::ordered_json j;
    ToJson(j);
    // Invalid UTF-8 in a text is replaced, since the library's default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool DataBase::FromJsonText(const std::string& text, std::string& error) {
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
    // FromJson can fail halfway, so a clone takes the trial run and this record is touched only
    // after that passes.
    auto copy = Clone();
    if (!copy->FromJson(j, error) || !copy->Check(error)) return false;
    return FromJson(j, error) && Check(error);
}

bool DataBase::HasField(const std::string& name) const {
    auto names = FieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace VektaFramework
