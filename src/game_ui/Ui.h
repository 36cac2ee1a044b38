#pragma once
// Small builders for the game's screens: UI rectangles with images, texts and buttons, placed in
// the 720 x 1280 design's units.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Ui {

// A rectangle under `parent` anchored at `anchor` (fractions of the parent), its centre at `pos`
// from the anchor, of `size` units.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                            engine::Vector2 size);
// A rectangle stretched over its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
engine::Image* Image(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                     engine::Vector2 pos, engine::Vector2 size, engine::Color tint = engine::Color::White());
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                    engine::Color color = engine::Color::White(), engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    bool bold = true);
// A button with a background picture; `onClick` runs when it is clicked.
engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, std::function<void()> onClick);

// Common colours of the game's screens.
inline constexpr engine::Color kInk = engine::Color::FromBytes(74, 52, 120);
inline constexpr engine::Color kGold = engine::Color::FromBytes(255, 214, 92);
inline constexpr engine::Color kWhite = engine::Color::FromBytes(255, 255, 255);
// Deep navy for text straight on the sky (the score): 7 : 1 and more against its lightest part.
inline constexpr engine::Color kNavy = engine::Color::FromBytes(27, 36, 80);

}  // namespace Ui
