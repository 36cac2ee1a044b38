// Font files outside a web page. Assets that carry a fonts/ folder (a phone's package, which has
// no fontconfig) use the fonts in it; otherwise the desktop asks fontconfig (DejaVu Sans for Latin
// texts, the system's Chinese sans-serif font for Chinese ones).
#include "engine/ui/FontFiles.h"

#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

FontSource FindFont(bool cjk) {
    if (FontSource packaged = PackagedFont(cjk); !packaged.file.empty()) return packaged;
    std::string file;
    int idx = 0;
#ifndef __ANDROID__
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
#endif
    return {file, idx, false};
}

}  // namespace engine
