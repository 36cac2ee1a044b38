/*
 * Moves a transform along a quadratic or cubic Bézier curve by turning the curve into waypoints
 * and tweening through them. The static DoBezier calls find or add a BezierMove on the target,
 * whose own DoBezier samples the curve into _points and then calls MoveThrough. MoveThrough reads
 * _points, flattens a Catmull-Rom path through them and starts a tween whose value is the fraction
 * of the path length covered. The samples must therefore be complete before MoveThrough runs, and
 * a new move replaces the transform's running tween.
 */
#include "framework/util/BezierUtils.h"

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace VektaFramework {

using engine::Vector3;

Vector3 BezierUtils::Bezier2(Vector3 s, Vector3 c, Vector3 e, float t) {
    const float u = 1 - t;
    return s * (u * u) + c * (2 * t * u) + e * (t * t);
}

Vector3 BezierUtils::Bezier3(Vector3 s, Vector3 c1, Vector3 c2, Vector3 e, float t) {
    const float u = 1 - t;
    return s * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + e * (t * t * t);
}

// At t = 0 only p1 * 2 is left, which the final 0.5 turns into p1. At t = 1 the p0, p1 and p3
// terms cancel and p2 * 2 is left, so neighbouring segments meet at their shared waypoint.
Vector3 BezierUtils::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Gives no tween when the target does not exist, so a caller must test the result before using it.
engine::TweenPtr BezierUtils::DoBezier(engine::Component* target, Vector3 c, Vector3 e, float dt, float n) {
    if (!engine::Exists(target)) return nullptr;
    auto* move = target->GetComponent<BezierMove>();
    if (!move) move = target->AddComponent<BezierMove>();
    return move->DoBezier(c, e, dt, n);
}

engine::TweenPtr BezierUtils::DoBezier(engine::Component* target, Vector3 c1, Vector3 c2, Vector3 e, float dt, float n) {
    if (!engine::Exists(target)) return nullptr;
    auto* move = target->GetComponent<BezierMove>();
    if (!move) move = target->AddComponent<BezierMove>();
    return move->DoBezier(c1, c2, e, dt, n);
}

namespace {
int SampleCount(float pointCount) {
    // At least the end point; a fractional count samples its whole steps.
    if (!(pointCount >= 1)) return 1;
    // Capped before the cast, so a huge or infinite count cannot overflow int. NaN has already
    // failed the test above and given 1.
    if (pointCount > 10000) return 10000;
    return static_cast<int>(pointCount);
}
}  // namespace

engine::TweenPtr BezierMove::DoBezier(Vector3 c, Vector3 e, float dt, float pointCount) {
    _pointCount = pointCount;
    const Vector3 start = transform()->position();
    const int n = SampleCount(pointCount);
    _points.clear();
    // With a count of 3 the samples lie at t = 1/3, 2/3 and 1. The last one is e itself, so
    // rounding cannot shift the end point.
    for (int k = 1; k <= n; ++k) _points.push_back(k == n ? e : BezierUtils::Bezier2(start, c, e, float(k) / n));
    return MoveThrough(dt);
}

engine::TweenPtr BezierMove::DoBezier(Vector3 c1, Vector3 c2, Vector3 e, float dt, float pointCount) {
    _pointCount = pointCount;
    const Vector3 start = transform()->position();
    const int n = SampleCount(pointCount);
    _points.clear();
    for (int k = 1; k <= n; ++k) _points.push_back(k == n ? e : BezierUtils::Bezier3(start, c1, c2, e, float(k) / n));
    return MoveThrough(dt);
}

engine::TweenPtr BezierMove::MoveThrough(float dt) {
    engine::Transform* tr = transform();
    // Without this the old tween and the new one would both set the position.
    engine::Tweens::Kill(tr, false);

    // Waypoints: the current position, then the samples. The ends repeat themselves as the outer
    // control points. The path is flattened into 10 pieces per segment and followed at even speed.
    std::vector<Vector3> way;
    way.reserve(_points.size() + 1);
    way.push_back(tr->position());
    way.insert(way.end(), _points.begin(), _points.end());
    constexpr int kSubdivisions = 10;
    auto path = std::make_shared<std::vector<Vector3>>();
    path->push_back(way.front());
    for (size_t s = 0; s + 1 < way.size(); ++s) {
        const Vector3 p0 = way[s == 0 ? 0 : s - 1];
        const Vector3 p1 = way[s];
        const Vector3 p2 = way[s + 1];
        const Vector3 p3 = way[s + 2 < way.size() ? s + 2 : s + 1];
        for (int k = 1; k <= kSubdivisions; ++k)
            path->push_back(k == kSubdivisions ? p2 : BezierUtils::CatmullRom(p0, p1, p2, p3, float(k) / kSubdivisions));
    }
    // lengths[k] is the distance along the path from its start to path[k]; both vectors keep the
    // same indices.
    auto lengths = std::make_shared<std::vector<float>>();
    lengths->push_back(0);
    for (size_t k = 1; k < path->size(); ++k) {
        const Vector3 d = (*path)[k] - (*path)[k - 1];
        lengths->push_back(lengths->back() + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }

    auto progress = std::make_shared<float>(0.0f);
    engine::Ptr<engine::Transform> ref(tr);
    // The callbacks share ownership of the path data, so it outlives this call, and a later refill
    // of _points does not touch it.
    auto tween = engine::Tweens::To([progress] { return *progress; },
                                    [progress, path, lengths, ref](const float& p) {
                                        *progress = p;
                                        if (!ref) return;
                                        const float total = lengths->back();
                                        Vector3 at = path->back();
                                        // A path of zero length, or a finished tween, goes
                                        // straight to the last point.
                                        if (total > 0 && p < 1) {
                                            const float want = std::max(0.0f, p) * total;
                                            size_t k = 1;
                                            while (k + 1 < lengths->size() && (*lengths)[k] < want) ++k;
                                            const float seg = (*lengths)[k] - (*lengths)[k - 1];
                                            // With lengths 0, 2, 6 and p = 0.5, want is 3, the
                                            // loop stops at k = 2, seg is 4 and f is 0.25.
                                            const float f = seg > 0 ? (want - (*lengths)[k - 1]) / seg : 1.0f;
                                            at = (*path)[k - 1] + ((*path)[k] - (*path)[k - 1]) * f;
                                        }
                                        ref->SetPosition(at);
                                    },
                                    1.0f, dt, tr);
    tween->SetAutoKill(true);
    return tween;
}

}  // namespace VektaFramework
