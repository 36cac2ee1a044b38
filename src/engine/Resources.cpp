/*
 * Maps a resource name to a JSON file under the asset folder, checks that it exists and hands it
 * to ScriptableObject to be read, with the resource name as the asset name.
 */
#include "engine/Resources.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

std::string Resources::PathOf(const std::string& path) {
    return (std::filesystem::path(Application::assetPath()) / "Resources" / (path + ".json")).string();
}

bool Resources::Exists(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(path), ec);
}

std::shared_ptr<ScriptableObject> Resources::LoadAs(const std::string& typeName, const std::string& path) {
    if (!Exists(path)) {
        Log::Warning("no built-in resource at " + PathOf(path));
        return nullptr;
    }
    return ScriptableObject::LoadFile(typeName, PathOf(path), path);
}

}  // namespace engine
