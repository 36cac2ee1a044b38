/*
 * Builds settings assets by type name: a registry holds one factory per name, Create() runs it,
 * and LoadFile() passes the file's text to FromText(), which fills the new object through
 * FromJson(). A type must be registered before it is asked for. Bad or missing data falls back to
 * constructor defaults, while an unknown type gives null.
 */
#include "engine/ScriptableObject.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::map<std::string, ScriptableObject::Factory>& Registry() {
    // Built on first use, so a registration made during static initialisation finds the map ready.
    static std::map<std::string, ScriptableObject::Factory> r;
    return r;
}
}  // namespace

void ScriptableObject::FromJson(const nlohmann::json&) {}

bool ScriptableObject::RegisterType(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its factory; objects already made are unaffected.
    Registry()[typeName] = std::move(factory);
    return true;
}

bool ScriptableObject::IsRegistered(const std::string& typeName) { return Registry().count(typeName) > 0; }

std::shared_ptr<ScriptableObject> ScriptableObject::Create(const std::string& typeName) {
    auto it = Registry().find(typeName);
    if (it == Registry().end()) return nullptr;
    auto obj = it->second();
    obj->typeName_ = typeName;
    obj->SetName(typeName);
    return obj;
}

std::shared_ptr<ScriptableObject> ScriptableObject::FromText(const std::string& typeName, const std::string& text,
                                                             const std::string& assetName) {
    auto obj = Create(typeName);
    if (!obj) {
        Log::Error("settings asset '" + assetName + "': unknown type " + typeName);
        return nullptr;
    }
    obj->SetName(assetName);
    // The flags make a syntax error return a discarded value instead of throwing, and allow
    // comments in the JSON.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("settings asset '" + assetName + "' is not a JSON object; using its defaults");
        return obj;
    }
    try {
        obj->FromJson(j);
    } catch (const std::exception& e) {
        Log::Error("settings asset '" + assetName + "' could not be read (" + e.what() + "); using defaults");
        // FromJson may have set some fields before it threw, so the half-filled object is dropped
        // for a new one.
        auto fresh = Create(typeName);
        fresh->SetName(assetName);
        return fresh;
    }
    return obj;
}

std::shared_ptr<ScriptableObject> ScriptableObject::LoadFile(const std::string& typeName, const std::string& path,
                                                             const std::string& assetName) {
    auto text = Assets::Read(path);
    if (!text) {
        Log::Error("settings asset '" + assetName + "': cannot read " + Assets::Describe(path) + "; using its defaults");
        auto obj = Create(typeName);
        // Still null here when the type is unknown.
        if (obj) obj->SetName(assetName);
        return obj;
    }
    return FromText(typeName, *text, assetName);
}

}  // namespace engine
