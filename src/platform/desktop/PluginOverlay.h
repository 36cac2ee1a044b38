#pragma once
// Draws what the desktop plugin simulator shows, on a canvas above everything: full-screen
// adverts with their countdown and close button, the banner strip, the store sheet with Buy and
// Cancel and toasts (vibrations are counted by the simulator, not drawn). Its buttons answer the simulator, and while a sheet is
// up its backdrop takes every touch, as the plugin's own screens do on a phone.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace VektaFramework {

class PluginSimulator;

class PluginOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 32767;  // above the advert mask
    // Creates the overlay object (it survives scene loads) for `sim`.
    static PluginOverlay* Create(const std::shared_ptr<PluginSimulator>& sim);

    void LateUpdate() override;
    // Brings the drawn state up to date with the simulator (LateUpdate calls it every frame).
    void Refresh();

private:
    void Build();
    // Lays the screens out again for the screen's current size (a resized window).
    void Rebuild();

    std::weak_ptr<PluginSimulator> sim_;
    int builtWidth_ = 0, builtHeight_ = 0;
    engine::Ptr<engine::GameObject> advert_, banner_, store_, toast_;
    engine::Ptr<engine::Text> advertTitle_, advertInfo_, countdown_, closeLabel_, productText_, toastText_;
    engine::Ptr<engine::Image> closeImage_;
};

}  // namespace VektaFramework
