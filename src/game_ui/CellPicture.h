#pragma once
// A picture of a cell on a screen of its own (the tutorial's ghost pieces, the "how to play"
// demonstration): the UI image shows the cell in the current look, with or without its colour's
// symbol, and follows the setting each time it is shown.
#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
}

class CellPicture : public engine::Component {
public:
    std::string plainArt;  // "cell_yellow", ... or "cell_rainbow"

    // The art name of that cell in the current look: the plain cells "cell_blue" ..
    // "cell_yellow" gain "_symbol" while symbols are shown; any other name is returned as it is.
    static std::string LookOf(const std::string& plainArt);
    // Sets the image to the cell in the current look and keeps it following the setting.
    static void Follow(engine::Image* image, const std::string& plainArt);

    void Refresh();
    void OnEnable() override { Refresh(); }

private:
    std::string shown_;
};
