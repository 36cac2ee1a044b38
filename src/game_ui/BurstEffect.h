#pragma once
// The board's pooled effects, drawn with sprites: a burst of shards or sparks that fly out and
// fade, a ring that grows, a flash band. Each effect plays when it is shown (or on Play) and
// returns itself to the object pool when it has faded.
//
// Templates (pool names): PS_BlockCrush_<Colour> for the five colours and the rainbow,
// PS_SecondColor_<Colour>, PS_BlockGroupTrail, PS_ChangeToColour, PS_clear3row.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

class BurstEffect : public engine::Component {
public:
    enum class Kind { Shards, Ring, Band, Sparkles };
    Kind kind = Kind::Shards;
    std::string art = "particle_circle";
    engine::Color tint = engine::Color::White();
    int count = 8;
    float speed = 1.6f;  // world units per second
    float lifetime = 0.45f;
    float size = 0.22f;  // world units
    int sortingOrder = 50;
    // Returns to the pool at the end (false: only hides).
    bool recycle = true;

    void Play();
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterTemplates();

private:
    engine::Co Run(int serial);
    std::vector<engine::Ptr<engine::SpriteRenderer>> parts_;
    int serial_ = 0;
};

// The rise trail of a placed piece's lowest cell: a soft streak under the cell, tinted by colour
// through the "_TintColor" of its material. It stays on the cell until the cell is crushed.
class BlockTrail : public engine::Component {
public:
    engine::Ptr<engine::SpriteRenderer> streak;
    float widthMultiplier = 1;
    void SetTint(engine::Color c);
    void LateUpdate() override;

private:
    engine::Vector3 lastWorld_{};
    bool known_ = false;
    float fade_ = 0;
};
