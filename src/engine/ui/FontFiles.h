#pragma once
// Where the text fonts come from: a package that ships its own fonts (a phone's assets, a web
// page's preloaded files) uses those; the desktop otherwise asks fontconfig.
#include <string>

namespace engine {

// The font file for Latin or Chinese texts and the face inside it; empty when there is none.
std::string FindFontFile(bool cjk, int* faceIndex);

// The shipped font in DIR: latin.ttf for Latin texts, cjk.ttf for Chinese ones (face 0); empty
// when DIR holds no such regular file.
std::string FindPackagedFontFile(const std::string& dir, bool cjk, int* faceIndex);

}  // namespace engine
