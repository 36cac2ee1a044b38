/*
 * Moves records between memory and the save-file store. Save writes the record's JSON under its
 * key; Load gives the store a callback that builds, fills and repairs a fresh record, then reports
 * what had to be put right.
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

std::shared_ptr<DataBase> Load(const std::string& key, const std::function<std::shared_ptr<DataBase>()>& make, Repairs* repairs) {
    std::shared_ptr<DataBase> result;
    Repairs notes;
    const auto outcome = engine::Storage::Load(key, [&](const nlohmann::json& doc, std::string& error) {
        if (!doc.is_object()) {
            error = std::string("is a JSON ") + doc.type_name() + ", not a record";
            return false;
        }
        auto fresh = make();
        if (!fresh) return false;
        // Notes belong to one document only, so an earlier attempt must leave none behind.
        notes.clear();
        fresh->FromJson(doc, notes);
        fresh->Repair(notes);
        result = std::move(fresh);
        return true;
    });
    if (result && !notes.empty()) {
        // The stored text is kept as it was, next to the record, until the next repair.
        const bool fromPrevious = outcome == engine::Storage::LoadOutcome::FromPrevious;
        // The stored text is kept before the caller can save the repaired record over it.
        const std::string kept = engine::Storage::KeepBeforeRepair(key, fromPrevious);
        engine::Log::Error("load: saved record \"" + key + "\": " + std::to_string(notes.size()) +
                           (notes.size() == 1 ? " value was" : " values were") + " put right, the rest is kept (" +
                           RepairsText(notes) + ")" + (kept.empty() ? "" : "; the stored text is kept as " + kept));
    }
    // Moved last because the log line still reads the notes; the caller's old list is replaced,
    // even by an empty one.
    if (repairs) *repairs = std::move(notes);
    return result;
}

}  // namespace VektaFramework::datastore
