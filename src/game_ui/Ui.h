#pragma once
// The builders of every screen (the game's and the app's): UI rectangles with pictures, texts and
// buttons, placed in the 720 x 1280 design's units, and the screens' common colours.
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

// How a picture fills its rectangle: stretched over it, as large as fits with its own proportions,
// or sliced (corners kept, the middle stretched: panels, pills, cards).
enum class Fit { Stretch, KeepAspect, Sliced };

// A picture that takes no pointer input.
engine::Image* Image(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                     engine::Vector2 pos, engine::Vector2 size, engine::Color tint = engine::Color::White());
engine::Image* Image(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                     engine::Vector2 pos, engine::Vector2 size, Fit fit, engine::Color tint = engine::Color::White());
// A text that runs past its box when it is longer (scores, counters, titles of the game screen).
// Light letters get a dark rim.
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                    engine::Color color = engine::Color::White(), engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    bool bold = true);
// A text that shrinks (down to half its size) to stay in its box; a localization term shows its
// translation and follows later language changes (the app screens' texts).
engine::Text* FittedLabel(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                          engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                          engine::Color color = engine::Color::White(),
                          engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true);
// A button on a picture that answers a tap with the click sound; `onClick` runs when it is clicked.
engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, std::function<void()> onClick = {});
engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, Fit fit, std::function<void()> onClick = {});

// Common colours of the game's screens.
inline constexpr engine::Color kInk = engine::Color::FromBytes(74, 52, 120);
inline constexpr engine::Color kGold = engine::Color::FromBytes(255, 214, 92);
inline constexpr engine::Color kWhite = engine::Color::FromBytes(255, 255, 255);
// Deep navy for text straight on the sky (the score): 7 : 1 and more against its lightest part,
// and the rim of light letters.
inline constexpr engine::Color kNavy = engine::Color::FromBytes(27, 36, 80);
// Secondary text on white panels and cards (version, counters): 6 : 1 on white.
inline constexpr engine::Color kGrey = engine::Color::FromBytes(96, 98, 116);

}  // namespace Ui
