// Font files in a web page: shipped with the page's preloaded files (the Chinese font cut down to
// the characters the game's texts use).
#include "engine/ui/FontFiles.h"

#include <sys/stat.h>

namespace engine {

std::string FindFontFile(bool cjk, int* faceIndex) {
    if (faceIndex) *faceIndex = 0;
    const std::string file = cjk ? "/fonts/cjk.ttf" : "/fonts/latin.ttf";
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? file : std::string();
}

}  // namespace engine
