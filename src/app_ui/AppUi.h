#pragma once
// What the app screens (shop, settings, rank, rating prompts) build beyond the common builders
// of game_ui/Ui.h: a dialog's panel, the rays behind a granted item, and small look-ups of a
// popup's children by path.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace AppUi {

// Labels given a term show its translation and follow later language changes (Ui::FittedLabel).
inline std::string T(const std::string& term) { return term; }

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
