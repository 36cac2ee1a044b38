#pragma once
// What a player sees of the texts on screen: every text drawn now, where it is drawn (screen
// pixels), and the faults a larger text size can bring: a text cut off by the screen's edge, two
// texts of one screen over each other, a text that spills out of its button or covers another
// control or an icon.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Text;
}

namespace layout {

struct DrawnText {
    engine::Text* text = nullptr;
    engine::Rect rect;  // pixels, origin bottom left
    std::string path;   // object names from the canvas down
};

std::vector<DrawnText> DrawnTexts();
// One readable line per fault (empty: none).
std::vector<std::string> Problems();

}  // namespace layout
