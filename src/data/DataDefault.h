#pragma once
// A settings asset holding a default record: `filePath` and `data`. Loaded like every settings
// singleton: the catalogue's asset named like T, else a default one in memory.
//
//   class StartRecord : public DataDefault<StartRecord, GameData> {};
//   // its layer's Register: ScriptableObject::RegisterType<StartRecord>("StartRecord"), and a
//   // catalogue entry with {"filePath":..., "data":{...}}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/DataBase.h"
#include "engine/Log.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

// Reads "filePath" and "data" into the given fields (data through its record JSON form).
void ReadDataDefault(const nlohmann::json& j, std::string& filePath, DataBase& data, const std::string& context);

template <class T, class D>
class DataDefault : public ScriptableSingleton<T> {
public:
    std::string filePath;
    std::shared_ptr<D> data = std::make_shared<D>();

    void FromJson(const nlohmann::json& j) override { ReadDataDefault(j, filePath, *data, this->name()); }
};

}  // namespace VektaFramework
