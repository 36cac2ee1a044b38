/*
 * Reads the resource catalogue and turns its entries into assets on demand. Instance loads the
 * main document, which arrives through FromJson, and then appends the folder's files; both go
 * through Merge into resDic. Reading creates descriptions only. Templates are looked up as
 * prototypes on each call, while settings and group assets are made on the first request for their
 * group and kept in the entry. Entries are shared pointers, so all holders of an entry see the
 * same loaded asset and loadTried flag.
 */
#include "framework/resources/ResManager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace VektaFramework {

namespace {

// The catalogue is dropped when the world resets, so the next Instance call reads it again with
// fresh entries. Raw ResManager pointers must not be kept across a reset. The loaders below have
// no such hook and stay registered.
std::shared_ptr<ResManager>& Inst() {
    static std::shared_ptr<ResManager> inst;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::World::OnReset([] { Inst().reset(); });
    }
    return inst;
}

std::map<std::string, ResManager::GroupLoader>& Loaders() {
    static std::map<std::string, ResManager::GroupLoader> l;
    return l;
}

// A plain string is shorthand: "Gem" gives an entry whose name, template and type are all "Gem".
// In an object, template and type fall back to the name when absent. Other JSON kinds give null,
// which Merge reports and skips.
AssetRef EntryFrom(const nlohmann::json& v) {
    auto e = std::make_shared<AssetEntry>();
    if (v.is_string()) {
        e->name = v.get<std::string>();
        e->templateName = e->name;
        e->type = e->name;
    } else if (v.is_object()) {
        e->name = v.value("name", std::string());
        e->templateName = v.value("template", e->name);
        e->type = v.value("type", e->name);
        e->file = v.value("file", std::string());
        e->json = v.dump();
    } else {
        return nullptr;
    }
    return e;
}

// Appends the entries of a catalogue document ({"dic": [{"key": ..., "values": [...]}]}).
void Merge(AssetDictionary& dict, const nlohmann::json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("dic") || !j["dic"].is_array()) {
        engine::Log::Error("catalogue " + source + " has no \"dic\" list; skipped");
        return;
    }
    for (auto& kv : j["dic"]) {
        if (!kv.is_object() || !kv.contains("key") || !kv["key"].is_string()) {
            engine::Log::Error("catalogue " + source + ": an entry without a key is skipped");
            continue;
        }
        const std::string key = kv["key"].get<std::string>();
        AssetKeyValue* existing = dict[key];
        if (!existing) {
            dict.dic.push_back(AssetKeyValue{key, std::nullopt});
            // Taken again after push_back, which may have moved the whole vector.
            existing = &dict.dic.back();
        }
        // A key without a list keeps values absent: ContainsKey then finds it, but TryGetValue
        // fails. An empty array gives a present, empty list, and TryGetValue succeeds.
        if (!kv.contains("values") || !kv["values"].is_array()) continue;
        if (!existing->values) existing->values.emplace();
        for (auto& v : kv["values"]) {
            if (auto e = EntryFrom(v))
                existing->values->push_back(e);
            else
                engine::Log::Error(std::string("catalogue ").append(source).append(": unreadable asset in group ").append(key));
        }
    }
}

}  // namespace

// The pointer is into the vector, so it holds only until dic next grows or is cleared.
AssetKeyValue* AssetDictionary::operator[](const std::string& key) {
    for (auto& kv : dic)
        if (kv.key == key) return &kv;
    return nullptr;
}

bool AssetDictionary::TryGetValue(const std::string& key, std::vector<AssetRef>*& assets) {
    AssetKeyValue* kv = (*this)[key];
    if (!kv || !kv->values) {
        assets = nullptr;
        return false;
    }
    assets = &*kv->values;
    return true;
}

bool AssetDictionary::ContainsKey(const std::string& key) const {
    return std::any_of(dic.begin(), dic.end(), [&](const AssetKeyValue& kv) { return kv.key == key; });
}

// Finds only assets already stored in an entry's loaded field. TemplateEntries never fills that
// field, so looking up templates does not make their prototypes count here.
bool AssetDictionary::Contains(const engine::Object* obj) const {
    if (!obj) return false;
    for (auto& kv : dic) {
        if (!kv.values) continue;
        for (auto& e : *kv.values)
            if (e->loaded.get() == obj) return true;
    }
    return false;
}

// Unlike Merge, which joins lists of the same key, this discards the old list.
void AssetDictionary::Add(const std::string& key, std::vector<AssetRef> objects) {
    if (AssetKeyValue* kv = (*this)[key]) {
        kv->values = std::move(objects);
        return;
    }
    dic.push_back(AssetKeyValue{key, std::move(objects)});
}

// Accepts the groups either wrapped in "resDic" or directly at the top level; when both are
// present, only "resDic" is read.
void ResManager::FromJson(const nlohmann::json& j) {
    TS_READ(j, resFolders);
    if (j.contains("resDic"))
        Merge(resDic, j["resDic"], "ResManager");
    else if (j.contains("dic"))
        Merge(resDic, j, "ResManager");
}

void ResManager::AppendFile(const std::string& path) {
    const auto text = engine::Assets::Read(path);
    // Parses without exceptions and allows comments in the JSON. An unreadable file becomes empty
    // text, which is not valid JSON, so it ends in the same error message as a malformed one.
    auto j = nlohmann::json::parse(text.value_or(std::string()), nullptr, false, true);
    if (j.is_discarded()) {
        engine::Log::Error("catalogue " + engine::Assets::Describe(path) + " is not valid JSON; skipped");
        return;
    }
    Merge(resDic, j, path);
}

ResManager* ResManager::Instance() {
    // Must be a reference: the assignments below fill the static slot, and with a copy every call
    // would read the catalogue again.
    auto& inst = Inst();
    if (inst) return inst.get();
    inst = engine::Resources::Load<ResManager>("ResManager");
    if (!inst) {
        engine::Log::Error("the resource catalogue (Resources/ResManager.json) is missing; using an empty one");
        inst = std::make_shared<ResManager>();
        inst->SetName("ResManager");
    }
    // Then the catalogue folder's files, in the order of their names.
    for (const std::string& name : engine::Assets::List("catalogue"))
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) inst->AppendFile("catalogue/" + name);
    return inst.get();
}

// Replaces an earlier loader for the key. Register before the group is first requested, since
// GroupAssets tries each entry only once.
void ResManager::RegisterGroupLoader(const std::string& key, GroupLoader loader) { Loaders()[key] = std::move(loader); }

std::vector<std::pair<engine::GameObject*, AssetRef>> ResManager::TemplateEntries() {
    std::vector<std::pair<engine::GameObject*, AssetRef>> out;
    std::vector<AssetRef>* list = nullptr;
    if (!resDic.TryGetValue(kTemplateGroup, list)) return out;
    for (auto& e : *list) {
        engine::GameObject* proto = engine::Prefabs::Prototype(e->templateName);
        if (!proto) {
            if (!e->loadTried) engine::Log::Warning("catalogue template '" + e->templateName + "' is not registered");
            // Here the flag only limits the warning to one per entry. The prototype is looked up
            // each time, so a template registered later is still found.
            e->loadTried = true;
            continue;
        }
        out.emplace_back(proto, e);
    }
    return out;
}

std::vector<engine::GameObject*> ResManager::Templates() {
    std::vector<engine::GameObject*> out;
    for (auto& [go, e] : TemplateEntries()) out.push_back(go);
    return out;
}

std::vector<std::shared_ptr<engine::ScriptableObject>> ResManager::SettingsAssets() {
    std::vector<std::shared_ptr<engine::ScriptableObject>> out;
    std::vector<AssetRef>* list = nullptr;
    if (!resDic.TryGetValue(kSettingsGroup, list)) return out;
    for (auto& e : *list) {
        if (!e->loadTried) {
            // Set before the attempt, so a failed asset is reported once and not retried, and a
            // nested request during loading skips this entry instead of recursing.
            e->loadTried = true;
            if (!engine::ScriptableObject::IsRegistered(e->type)) {
                engine::Log::Error("catalogue settings asset '" + e->name + "' has the unknown type " + e->type);
            } else if (e->file.empty()) {
                // Without a file the asset is a newly created object of the type, with only its
                // name set.
                auto obj = engine::ScriptableObject::Create(e->type);
                obj->SetName(e->name);
                e->loaded = obj;
            } else {
                e->loaded = engine::ScriptableObject::LoadFile(e->type, e->file, e->name);
            }
        }
        if (auto so = std::dynamic_pointer_cast<engine::ScriptableObject>(e->loaded)) out.push_back(so);
    }
    return out;
}

std::vector<std::shared_ptr<engine::Object>> ResManager::GroupAssets(const std::string& key) {
    std::vector<std::shared_ptr<engine::Object>> out;
    std::vector<AssetRef>* list = nullptr;
    if (!resDic.TryGetValue(key, list)) return out;
    auto loader = Loaders().find(key);
    for (auto& e : *list) {
        if (!e->loadTried) {
            e->loadTried = true;
            if (loader == Loaders().end()) {
                engine::Log::Error("no loader for catalogue group " + key);
            } else {
                e->loaded = loader->second(*e);
                // A name given by the loader is kept. Load<T> compares the asset's own name, so
                // that name, not the catalogue's, is then the one to ask for.
                if (e->loaded && e->loaded->name().empty()) e->loaded->SetName(e->name);
            }
        }
        if (e->loaded) out.push_back(e->loaded);
    }
    return out;
}

// Finds the entry by its name but builds from its templateName, so several names can share one
// template. The first match decides: if its copy cannot be made the result is null, and later
// entries of the same name are not tried.
engine::GameObject* ResManager::CreateEntity(const std::string& n, engine::Transform* parent) {
    for (auto& [go, entry] : TemplateEntries()) {
        if (entry->name != n) continue;
        engine::GameObject* copy = engine::Prefabs::Instantiate(entry->templateName, parent);
        if (copy) copy->SetName(n);
        return copy;
    }
    return nullptr;
}

}  // namespace VektaFramework
