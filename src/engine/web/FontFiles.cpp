// Font files in a web page: shipped with the page's preloaded files (the Chinese font cut down to
// the characters the game's texts use).
#include "engine/ui/FontFiles.h"

#include <filesystem>
#include <system_error>

namespace engine {

FontSource FindFont(bool cjk) {
    if (FontSource packaged = PackagedFont(cjk); !packaged.file.empty()) return packaged;
    const std::filesystem::path file = std::filesystem::path("/fonts") / (cjk ? "cjk.ttf" : "latin.ttf");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    return {file.string(), 0, false};
}

}  // namespace engine
