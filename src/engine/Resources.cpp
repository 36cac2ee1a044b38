/*
 * Maps a resource name to its JSON file under Resources/ and has ScriptableObject build the typed
 * asset from it.
 */
#include "engine/Resources.h"

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {

std::string Resources::PathOf(const std::string& path) { return "Resources/" + path + ".json"; }

bool Resources::Exists(const std::string& path) { return Assets::Exists(PathOf(path)); }

std::shared_ptr<ScriptableObject> Resources::LoadAs(const std::string& typeName, const std::string& path) {
    // Checked first because LoadFile would answer a missing file with a default instance, not with
    // none.
    if (!Exists(path)) {
        Log::Warning("no built-in resource at " + Assets::Describe(PathOf(path)));
        return nullptr;
    }
    return ScriptableObject::LoadFile(typeName, PathOf(path), path);
}

}  // namespace engine
