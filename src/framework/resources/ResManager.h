#pragma once
// The resource catalogue: every template and settings asset the code asks for by name.
//
// The catalogue groups assets by type name, each group an ordered list; look-ups compare names
// exactly and the first match wins. Groups:
//   "GameObject"        object templates (engine::Prefabs builders)
//   "ScriptableObject"  settings assets (JSON documents)
//   any other key       assets of that short type name ("Sprite", "AudioClip", ...), made by a
//                       loader registered for the key
// It is read from <assets>/Resources/ResManager.json, followed by every <assets>/catalogue/*.json
// in file-name order (lists of the same key are joined in that order).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/ScriptableObject.h"
#include "engine/TypeName.h"

namespace VektaFramework {

// One asset of the catalogue: its description and, once first used, the asset itself.
struct AssetEntry {
    std::string name;
    std::string templateName;  // object templates: the registered template
    std::string type;          // settings assets: the registered class name
    std::string file;          // settings assets and file-backed assets, relative to the asset folder
    std::string json;          // the whole description, for group loaders
    std::shared_ptr<engine::Object> loaded;
    bool loadTried = false;
};
using AssetRef = std::shared_ptr<AssetEntry>;

class AssetKeyValue {
public:
    std::string key;
    std::optional<std::vector<AssetRef>> values;  // may be absent
    void Add(AssetRef o) {
        if (values) values->push_back(std::move(o));
    }
    std::optional<std::vector<AssetRef>> FindAll(const std::function<bool(const AssetRef&)>& f) const {
        if (!values) return std::nullopt;
        std::vector<AssetRef> out;
        for (auto& v : *values)
            if (f(v)) out.push_back(v);
        return out;
    }
    template <class T>
    std::optional<std::vector<T>> Select(const std::function<T(const AssetRef&)>& f) const {
        if (!values) return std::nullopt;
        std::vector<T> out;
        for (auto& v : *values) out.push_back(f(v));
        return out;
    }
};

class AssetDictionary {
public:
    std::vector<AssetKeyValue> dic;
    // The first entry with `key`, or none.
    AssetKeyValue* operator[](const std::string& key);
    bool TryGetValue(const std::string& key, std::vector<AssetRef>*& assets);
    bool ContainsKey(const std::string& key) const;
    // Whether any list holds the asset object `obj`.
    bool Contains(const engine::Object* obj) const;
    void Clear() { dic.clear(); }
    // Replaces the list of an existing key, else appends a new entry.
    void Add(const std::string& key, std::vector<AssetRef> objects);
};

class ResManager : public engine::ScriptableObject {
public:
    static constexpr const char* kTemplateGroup = "GameObject";
    static constexpr const char* kSettingsGroup = "ScriptableObject";

    std::vector<std::string> resFolders;  // editor data; not used at run time
    AssetDictionary resDic;

    // The catalogue, read on first use. Without a catalogue file an empty catalogue is used (every
    // look-up then fails softly) and the missing file is reported.
    static ResManager* Instance();
    void FromJson(const nlohmann::json& j) override;

    template <class T>
    std::vector<T*> LoadAll();
    template <class T>
    T* Load(const std::string& n);
    template <class T>
    T* Load() {
        return Load<T>(engine::ShortTypeName<T>());
    }
    // Settings assets with shared ownership (for singletons that keep them).
    template <class T>
    std::shared_ptr<T> LoadShared(const std::string& n);

    // A new copy of the template found by Load<T>(n), under `parent` (none: top level of the
    // current scene), named n; its T component. n empty: the short class name of T.
    template <class T>
    T* CreateEntity(std::string n = "", engine::Transform* parent = nullptr);
    engine::GameObject* CreateEntity(const std::string& n, engine::Transform* parent = nullptr);

    using GroupLoader = std::function<std::shared_ptr<engine::Object>(const AssetEntry& entry)>;
    static void RegisterGroupLoader(const std::string& key, GroupLoader loader);

    // Engine use (the template functions above are built on these).
    std::vector<engine::GameObject*> Templates();
    std::vector<std::pair<engine::GameObject*, AssetRef>> TemplateEntries();
    std::vector<std::shared_ptr<engine::ScriptableObject>> SettingsAssets();
    std::vector<std::shared_ptr<engine::Object>> GroupAssets(const std::string& key);

private:
    void AppendFile(const std::string& path);
};

template <class T>
std::vector<T*> ResManager::LoadAll() {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        for (auto* go : Templates())
            if (auto* c = go->template GetComponent<T>()) out.push_back(c);
    } else if constexpr (std::is_base_of_v<engine::ScriptableObject, T>) {
        for (auto& a : SettingsAssets())
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    } else {
        for (auto& a : GroupAssets(engine::ShortTypeName<T>()))
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* ResManager::Load(const std::string& n) {
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        for (auto& [go, entry] : TemplateEntries())
            if (entry->name == n)
                if (auto* c = go->template GetComponent<T>()) return c;
        return nullptr;
    } else {
        for (auto* a : LoadAll<T>())
            if (a->name() == n) return a;
        return nullptr;
    }
}

template <class T>
std::shared_ptr<T> ResManager::LoadShared(const std::string& n) {
    static_assert(std::is_base_of_v<engine::ScriptableObject, T>);
    for (auto& a : SettingsAssets())
        if (a->name() == n)
            if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
    return nullptr;
}

template <class T>
T* ResManager::CreateEntity(std::string n, engine::Transform* parent) {
    if (n.empty()) n = engine::ShortTypeName<T>();
    for (auto& [go, entry] : TemplateEntries()) {
        if (entry->name != n || !go->template GetComponent<T>()) continue;
        engine::GameObject* copy = engine::Prefabs::Instantiate(entry->templateName, parent);
        if (!copy) return nullptr;
        copy->SetName(n);
        return copy->template GetComponent<T>();
    }
    return nullptr;
}

}  // namespace VektaFramework
