#pragma once
// Settings assets: plain objects whose fields come from a JSON document. Each settings class
// overrides FromJson and is registered by its short class name when its layer registers what it
// owns (record/RecordLayer.cpp: `ScriptableObject::RegisterType<GameSetting>("GameSetting")`):
//
//   // GameSetting.cpp
//   #include "engine/JsonFields.h"
//   void GameSetting::FromJson(const nlohmann::json& j) {
//       TS_READ(j, reviveTimes);
//       TS_READ(j, blockMoveCurve);
//   }
//
// A missing member keeps the constructor default; a member of the wrong type is reported in the
// log and keeps its default too.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class ScriptableObject : public Object {
public:
    virtual void FromJson(const nlohmann::json& j);
    // The class name the asset was registered under ("GameSetting").
    const std::string& typeName() const { return typeName_; }

    using Factory = std::function<std::shared_ptr<ScriptableObject>()>;
    static bool RegisterType(const std::string& typeName, Factory factory);
    template <class T>
    static bool RegisterType(const std::string& typeName) {
        return RegisterType(typeName, [] { return std::make_shared<T>(); });
    }
    static bool IsRegistered(const std::string& typeName);
    // A fresh instance with constructor defaults, or none for an unknown type.
    static std::shared_ptr<ScriptableObject> Create(const std::string& typeName);
    // Reads the JSON asset at `path` (inside the assets: engine/Assets.h) into a fresh instance of
    // the type, named `assetName`. A missing or unreadable file yields an instance with defaults
    // and a log line; an unknown type yields none.
    static std::shared_ptr<ScriptableObject> LoadFile(const std::string& typeName, const std::string& path,
                                                      const std::string& assetName);
    // The same from a JSON text already in memory.
    static std::shared_ptr<ScriptableObject> FromText(const std::string& typeName, const std::string& text,
                                                      const std::string& assetName);

private:
    std::string typeName_;
};

}  // namespace engine
