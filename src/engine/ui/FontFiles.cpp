/*
 * Maps the script flag to a font path inside the assets.
 */
#include "engine/ui/FontFiles.h"

#include "engine/Assets.h"

namespace engine {

FontSource PackagedFont(bool cjk) {
    const std::string path = cjk ? "fonts/cjk.ttf" : "fonts/latin.ttf";
    // Here `file` stays empty and `asset` false.
    if (!Assets::Exists(path)) return {};
    return {path, 0, true};
}

}  // namespace engine
