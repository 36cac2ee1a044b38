/*
 * Converts points between screen, viewport and world space for orthographic cameras, and finds the
 * collider under a screen point. Screen conversions go through viewport fractions, where 0 to 1
 * spans the camera's rect, and the viewport functions apply the camera's position and size.
 * Picking turns the screen point into a world point with the main camera, then asks each eligible
 * collider whether it contains it. Camera rotation and scale play no part.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

Camera* Camera::main() {
    for (auto* c : World::FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto* c : World::FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // The sort is stable, so cameras of equal depth keep the order in which World returned them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// At least one pixel, so that aspect and ScreenToWorldPoint never divide by zero when the window
// or rect is tiny.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(Screen::width() * rect.width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(Screen::height() * rect.height))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// With a 720 x 1280 screen, a full rect and size 6.4, the half extents are 3.6 and 6.4, so
// viewport (1, 1) lies 3.6 right of and 6.4 above the camera. z is a distance added to the
// camera's z.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 cam = transform()->position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    return {cam.x + (v.x - 0.5f) * 2 * halfW, cam.y + (v.y - 0.5f) * 2 * halfH, cam.z + v.z};
}

// The exact inverse of ViewportToWorldPoint, so both must change together. orthographicSize must
// not be zero, as it is a divisor here.
Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Vector3 cam = transform()->position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    return {(w.x - cam.x) / (2 * halfW) + 0.5f, (w.y - cam.y) / (2 * halfH) + 0.5f, w.z - cam.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const float px = rect.x * Screen::width(), py = rect.y * Screen::height();
    return ViewportToWorldPoint({(s.x - px) / pixelWidth(), (s.y - py) / pixelHeight(), s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    const Vector3 v = WorldToViewportPoint(w);
    return {rect.x * Screen::width() + v.x * pixelWidth(), rect.y * Screen::height() + v.y * pixelHeight(), v.z};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    // Testing in the object's own space lets offset and size follow its position, rotation and
    // scale. Points on the edge count as inside.
    const Vector3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
    const float dx = local.x - offset.x, dy = local.y - offset.y;
    return std::fabs(dx) <= size.x / 2 && std::fabs(dy) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    const Vector3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
    const float dx = local.x - offset.x, dy = local.y - offset.y;
    return dx * dx + dy * dy <= radius * radius;
}

Collider2D* ColliderAtScreenPoint(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (auto* c : World::FindObjectsOfType<Collider2D>()) {
        // A collider on a layer this camera does not draw cannot be hit.
        if (!c->enabled() || !cam->DrawsLayer(c->gameObject()->layer())) continue;
        if (!c->OverlapPoint({w.x, w.y})) continue;
        const float z = c->transform()->position().z;
        // Smaller z is nearer. The <= lets a later collider in World's order replace an earlier
        // one at the same z.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

}  // namespace engine
