/*
 * Fills a settings asset's path and default record from JSON, leaving absent or unusable parts at
 * their current values and logging what was put right.
 */
#include "data/DataDefault.h"

#include <nlohmann/json.hpp>

namespace VektaFramework {

void ReadDataDefault(const nlohmann::json& j, std::string& filePath, DataBase& data, const std::string& context) {
    if (!j.is_object()) return;
    if (auto it = j.find("filePath"); it != j.end() && it->is_string()) filePath = it->get<std::string>();
    if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
        Repairs repairs;
        if (!data.FromJson(*it, repairs)) {
            engine::Log::Error(context + ": \"data\" is not an object; keeping the defaults");
            return;
        }
        // Runs after the read, so it checks the loaded values and adds to the same notes.
        data.Repair(repairs);
        if (!repairs.empty())
            engine::Log::Error(context + ": \"data\" holds values that were put right (" + RepairsText(repairs) +
                               "); the rest is used");
    }
}

}  // namespace VektaFramework
