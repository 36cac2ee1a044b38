/*
 * Saves a record as JSON under a key, and loads one only when both the read and the record's own
 * check succeed.
 */
#include "data/DataSingleton.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace VektaFramework::datastore {

bool Save(const std::string& key, const DataBase& record) {
    nlohmann::ordered_json j;
    record.ToJson(j);
    return engine::Storage::SaveJson(key, j);
}

std::shared_ptr<DataBase> Load(const std::string& key, const std::function<std::shared_ptr<DataBase>()>& make) {
    std::shared_ptr<DataBase> result;
    engine::Storage::Load(key, [&](const nlohmann::json& doc, std::string& error) {
        if (!doc.is_object()) {
            error = std::string("is a JSON ") + doc.type_name() + ", not a record";
            return false;
        }
        // Made inside the callback, so a further call does not start from the half-read fields of
        // a refused document.
        auto fresh = make();
        if (!fresh) return false;
        if (!fresh->FromJson(doc, error) || !fresh->Check(error)) return false;
        result = std::move(fresh);
        return true;
    });
    return result;
}

}  // namespace VektaFramework::datastore
