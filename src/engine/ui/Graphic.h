#pragma once
// Drawn UI elements. A graphic fills its RectTransform's rectangle; the drawing backend asks it
// for its mesh (in local units) and draws it with the canvas's camera.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/Font.h"

namespace engine {

class Canvas;
class RectTransform;

struct UIVertex {
    Vector2 pos;  // local units
    Vector2 uv;   // 0..1 of the texture
    Color color;
};

// What a graphic draws: triangles of one texture (empty texture: plain colour).
struct UIMesh {
    std::string texture;  // asset path ("art/button.png"); empty for none
    bool isText = false;  // texture is a rendered text (see Text)
    TextRequest text;     // what to render when isText
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        texture.clear();
        isText = false;
        vertices.clear();
        indices.clear();
    }
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color c);
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    Ptr<Material> material;
    // Set by a control that tints this graphic for its state (pressed, disabled).
    Color stateTint = Color::White();

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // Colour with the opacity groups above applied.
    Color DrawColor() const;
    // Fills `mesh` in local units.
    virtual void PopulateMesh(UIMesh& mesh) const;
    // True when this graphic takes a pointer at `local` (a point of its rectangle).
    virtual bool HitsLocalPoint(Vector2 local) const;
    // Shown and drawn (active, enabled, visible colour is not required).
    bool IsDrawn() const { return isActiveAndEnabled(); }
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial360 Bottom 0,
    // Right 1, Top 2, Left 3.
    Ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sets the sprite by art name (<assets>/art/<name>.png).
    void SetSprite(const std::string& artName);
    void SetNativeSize();
    void PopulateMesh(UIMesh& mesh) const override;
};

// Fades and colours of graphics.
TweenPtr FadeTo(Graphic* g, float alpha, float duration);
TweenPtr ColorTo(Graphic* g, Color color, float duration);

}  // namespace engine
