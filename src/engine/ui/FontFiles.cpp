/*
 * Picks a shipped font by script from a given folder, giving an empty path, not an exception, when
 * the file check fails.
 */
#include "engine/ui/FontFiles.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string FindPackagedFontFile(const std::string& dir, bool cjk, int* faceIndex) {
    if (faceIndex) *faceIndex = 0;
    if (dir.empty()) return {};
    const std::filesystem::path file = std::filesystem::path(dir) / (cjk ? "cjk.ttf" : "latin.ttf");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

}  // namespace engine
