#pragma once
// Where the text fonts come from: assets that carry their own fonts (a phone's package) use those,
// read through the asset seam; a web page uses the fonts preloaded with it; the desktop otherwise
// asks fontconfig.
#include <string>

namespace engine {

struct FontSource {
    std::string file;    // a file path, or a path inside the assets when `asset`; empty: none
    int face = 0;        // the face inside the file
    bool asset = false;  // read through engine/Assets.h
};

// The font for Latin or Chinese texts.
FontSource FindFont(bool cjk);

// The font the assets carry: fonts/latin.ttf for Latin texts, fonts/cjk.ttf for Chinese ones
// (face 0); none when the assets hold no such file.
FontSource PackagedFont(bool cjk);

}  // namespace engine
