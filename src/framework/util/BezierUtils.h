#pragma once
// Moving an object along a quadratic or cubic Bézier curve: the curve is sampled into a few
// points and the object follows a smooth path through them.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace VektaFramework {

class BezierMove : public engine::Component {
public:
    // Samples the curve from the current world position at t = k / pointCount (k = 1 ...
    // pointCount), stops any running tween of the transform and moves through the samples in
    // `dt` seconds along a Catmull-Rom path (10 subdivisions per segment).
    engine::TweenPtr DoBezier(engine::Vector3 controlPos, engine::Vector3 endPos, float dt, float pointCount);
    engine::TweenPtr DoBezier(engine::Vector3 controlPos1, engine::Vector3 controlPos2, engine::Vector3 endPos, float dt,
                              float pointCount);

    float pointCount() const { return _pointCount; }
    // The sampled points of the last path (start point excluded).
    const std::vector<engine::Vector3>& points() const { return _points; }

private:
    engine::TweenPtr MoveThrough(float dt);
    float _pointCount = 3;
    std::vector<engine::Vector3> _points;
};

class BezierUtils {
public:
    static engine::Vector3 Bezier2(engine::Vector3 startPos, engine::Vector3 controlPos, engine::Vector3 endPos, float t);
    static engine::Vector3 Bezier3(engine::Vector3 startPos, engine::Vector3 controlPos1, engine::Vector3 controlPos2,
                                   engine::Vector3 endPos, float t);
    // Through the target's BezierMove, added when it has none.
    static engine::TweenPtr DoBezier(engine::Component* target, engine::Vector3 controlPos, engine::Vector3 endPos, float dt,
                                     float pointCount);
    static engine::TweenPtr DoBezier(engine::Component* target, engine::Vector3 controlPos1, engine::Vector3 controlPos2,
                                     engine::Vector3 endPos, float dt, float pointCount);
    // A point on the uniform Catmull-Rom segment from p1 to p2 (p0 and p3 the neighbours).
    static engine::Vector3 CatmullRom(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, float t);
};

}  // namespace VektaFramework
