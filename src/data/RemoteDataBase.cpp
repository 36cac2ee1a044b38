/*
 * Turns a record's field names into compact JSON text, replacing invalid UTF-8 instead of
 * throwing.
 */
#include "data/RemoteDataBase.h"

#include <nlohmann/json.hpp>

namespace VektaFramework {

std::string FieldNamesJson(const DataBase& record) {
    nlohmann::ordered_json j = record.FieldNames();
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace VektaFramework
