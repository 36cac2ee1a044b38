#pragma once
// Builders for the app screens (shop, settings, rank, rating prompts): UI rectangles with
// pictures, labels and buttons in the 720 x 1280 design's units, and small look-ups of a popup's
// children by path.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace AppUi {

// Labels given a term show its translation and follow later language changes (AppUi::Label).
inline std::string T(const std::string& term) { return term; }

inline constexpr engine::Color kInk = engine::Color::FromBytes(74, 52, 120);
inline constexpr engine::Color kGold = engine::Color::FromBytes(255, 214, 92);
inline constexpr engine::Color kWhite = engine::Color::FromBytes(255, 255, 255);
// Secondary text on white panels and cards (version, counters): 6 : 1 on white.
inline constexpr engine::Color kGrey = engine::Color::FromBytes(96, 98, 116);

engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                            engine::Vector2 size);
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
engine::Image* Image(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                     engine::Vector2 pos, engine::Vector2 size, bool sliced = false);
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size, engine::Color color = kWhite,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true);
engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size);
// The rays behind a granted item: a gently pulsing skeleton that starts its loop again whenever
// its popup is shown.
engine::RectTransform* Shine(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                             engine::Vector2 size);
// The centred panel of a dialog, with its title and close button, over the popup manager's dim
// backdrop (add the popup component to `root` first); returns the panel. The close button is
// named "Close".
engine::RectTransform* Dialog(engine::GameObject* root, engine::Vector2 panelSize, const std::string& title);

// The child at `path` (or none).
engine::GameObject* Child(engine::GameObject* go, const std::string& path);
void SetActive(engine::GameObject* go, const std::string& path, bool on);
// Writes `text` into the label at `path` of `go` (nothing when there is none).
void SetText(engine::GameObject* go, const std::string& path, const std::string& text);
// The button on `go` (or its child at `path`) runs `f` when clicked; earlier handlers are replaced.
void OnClick(engine::GameObject* go, const std::string& path, std::function<void()> f);

}  // namespace AppUi
