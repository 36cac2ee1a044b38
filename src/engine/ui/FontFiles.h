#pragma once
// Where the text fonts come from: the desktop asks fontconfig, a web page ships its own files.
#include <string>

namespace engine {

// The font file for Latin or Chinese texts and the face inside it; empty when there is none.
std::string FindFontFile(bool cjk, int* faceIndex);

}  // namespace engine
