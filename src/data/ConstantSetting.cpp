/*
 * Keeps one shared table of text constants, loaded on first use. A world reset drops it, so the
 * next Instance() call loads it afresh. Both lookups go through TryGet; only the indexer logs a
 * miss.
 */
#include "data/ConstantSetting.h"

#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace VektaFramework {

namespace {
std::shared_ptr<ConstantSetting>& ConstantInst() {
    static std::shared_ptr<ConstantSetting> inst;
    static bool hooked = false;
    // Hooks the reset once: when the handler calls back in here, hooked is already true, so no
    // second handler is added.
    if (!hooked) {
        hooked = true;
        engine::World::OnReset([] { ConstantInst().reset(); });
    }
    return inst;
}
}  // namespace

ConstantSetting* ConstantSetting::Instance() {
    auto& inst = ConstantInst();
    if (!inst) {
        inst = engine::Resources::Load<ConstantSetting>("ConstantSetting");
        // The empty object is kept as well, so a failed load is not tried again until a world
        // reset.
        if (!inst) {
            inst = std::make_shared<ConstantSetting>();
            inst->SetName("ConstantSetting");
        }
    }
    return inst.get();
}

std::string ConstantSetting::operator[](const std::string& key) const {
    std::string v;
    if (!TryGet(key, v)) engine::Log::Error("ConstantSetting has no constant \"" + key + "\"");
    return v;
}

bool ConstantSetting::TryGet(const std::string& key, std::string& value) const {
    auto it = constants.find(key);
    if (it == constants.end()) return false;
    value = it->second;
    return true;
}

// Merges into the table: keys present in the JSON overwrite, others stay. An absent "constants"
// member is passed over silently.
void ConstantSetting::FromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("constants")) return;
    const auto& c = j["constants"];
    if (!c.is_object()) {
        engine::Log::Error(name() + ": \"constants\" is not an object of texts");
        return;
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (it->is_string())
            constants[it.key()] = it->get<std::string>();
        else
            engine::Log::Error(name() + ": constant \"" + it.key() + "\" is not a text; skipped");
    }
}

}  // namespace VektaFramework
