// Font files in a web page: shipped with the page's preloaded files (the Chinese font cut down to
// the characters the game's texts use).
#include "engine/ui/FontFiles.h"

namespace engine {

std::string FindFontFile(bool cjk, int* faceIndex) { return FindPackagedFontFile("/fonts", cjk, faceIndex); }

}  // namespace engine
