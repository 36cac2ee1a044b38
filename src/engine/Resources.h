#pragma once
// The application's built-in resources folder (assets/Resources/): settings assets loaded by a
// fixed path equal to their class name, e.g. Resources::Load<ConstantSetting>("ConstantSetting")
// reads assets/Resources/ConstantSetting.json.
#include <memory>
#include <string>

#include "engine/ScriptableObject.h"
#include "engine/TypeName.h"

namespace engine {

class Resources {
public:
    // The asset path of a resource file ("ResManager" -> Resources/ResManager.json).
    static std::string PathOf(const std::string& path);
    static bool Exists(const std::string& path);
    // The asset at `path` read as type `typeName`; none when the file is missing.
    static std::shared_ptr<ScriptableObject> LoadAs(const std::string& typeName, const std::string& path);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAs(ShortTypeName<T>(), path));
    }
};

}  // namespace engine
