#pragma once
// Orthographic 2D cameras. Screen points are pixels with the origin at the bottom left; world
// points are units (the design screen of 720 x 1280 pixels is 7.2 x 12.8 units).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half of the view height in world units
    float depth = 0;             // drawing order: lower first
    int cullingMask = -1;        // layers drawn (bit per layer)
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport in screen fractions

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled cameras, in drawing order

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    bool DrawsLayer(int layer) const { return (cullingMask & (1 << layer)) != 0; }
};

// Colliders make objects receive the pointer (OnMouseDown, OnMouseDrag, OnMouseUp).
class Collider2D : public Component {
public:
    Vector2 offset{};
    virtual bool OverlapPoint(Vector2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 world) const override;
};

// The collider hit at a screen point by the main camera (the nearest in z; the newest on ties).
Collider2D* ColliderAtScreenPoint(Vector2 screen);

}  // namespace engine
