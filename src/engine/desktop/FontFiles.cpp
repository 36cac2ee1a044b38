// Font files on the desktop: whatever fontconfig matches (DejaVu Sans for Latin texts, the
// system's Chinese sans-serif font for Chinese ones).
#include "engine/ui/FontFiles.h"

#include <fontconfig/fontconfig.h>

namespace engine {

std::string FindFontFile(bool cjk, int* faceIndex) {
    std::string file;
    int idx = 0;
    if (FcInit()) {
        const char* pattern = cjk ? "sans-serif:lang=zh-cn" : "DejaVu Sans";
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) file = reinterpret_cast<char*>(name);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (faceIndex) *faceIndex = idx;
    return file;
}

}  // namespace engine
