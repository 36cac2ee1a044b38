/*
 * Keeps timed animation entries on numbered tracks and turns the entry on track 0 into one drawn
 * picture. A component's Update advances its AnimationState, which raises completions and moves
 * queued entries up. Drawing then reads the current entry, has EvaluatePose turn its elapsed time
 * into scale, alpha and offset, and emits a single quad. Poses are worked out afresh from the
 * entry each time, so drawing changes nothing in the animation state.
 */
#include "engine/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The size test comes first so that both characters exist when they are read: "s1" passes, "s" and
// "s3" do not.
bool IsGrade(const std::string& n) {
    return n.size() == 2 && std::string("dcbas").find(n[0]) != std::string::npos && (n[1] == '1' || n[1] == '2');
}

// Runs from 0 at t = 0 to 1 at t = 1 and overshoots on the way: t = 0.5 gives 1 - 0.4 + 0.55 =
// 1.15.
float OutBack(float t) {
    const float c1 = 2.2f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

float TrackEntry::Progress() const {
    // An entry without length counts as finished, which also keeps the divisions below away from
    // zero.
    if (animationEnd <= 0) return 1;
    if (loop) {
        // Wraps at the end of each cycle: 2.5 s of a 1 s loop gives 0.5, and exactly 2 s gives 0,
        // so a loop does not reach 1.
        const float p = std::fmod(trackTime, animationEnd) / animationEnd;
        return p < 0 ? 0 : p;
    }
    return std::clamp(trackTime / animationEnd, 0.0f, 1.0f);
}

float DefaultAnimationDuration(const std::string& n) {
    if (n == "good" || n == "great" || n == "perfect" || n == "amazing") return 1.2f;
    if (n == "animation" || n == "animation_e") return 1.6f;
    if (n == "click") return 0.4f;
    if (n == "looping") return 1.0f;
    if (IsGrade(n)) return n[1] == '1' ? 0.6f : 1.0f;
    return 1.0f;
}

std::string DefaultArtForAnimation(const std::string& n) {
    if (n == "good" || n == "great" || n == "perfect" || n == "amazing") return "word_" + n;
    // The new-record banner: "animation_e" is its English edition, "animation" the Chinese one.
    if (n == "animation_e") return "word_new_record";
    if (n == "animation") return "word_new_record_cn";
    if (n == "click") return "click_ripple";
    // Both animations of a grade share one picture: "s1" and "s2" give "grade_s".
    if (IsGrade(n)) return std::string("grade_") + n[0];
    return "";
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, const std::string& name, bool loop) const {
    auto e = std::make_shared<TrackEntry>();
    e->trackIndex = track;
    e->animationName = name;
    e->loop = loop;
    auto it = durations.find(name);
    auto lk = looks.find(name);
    e->look = lk != looks.end() ? lk->second : name;
    // An explicit duration is found by the animation's name, the default by its look: "animation"
    // drawn as "click" lasts 0.4 s, not 1.6 s, unless `durations` names it.
    e->animationEnd = it != durations.end() ? it->second : DefaultAnimationDuration(e->look);
    return e;
}

// Also drops whatever was queued on the track. The returned pointer is owned by the track, so do
// not keep it past the entry's replacement; an empty name returns null and leaves the track as it
// was.
TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (name.empty()) return nullptr;
    queued_[track].clear();
    tracks_[track] = Make(track, name, loop);
    return tracks_[track].get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (name.empty()) return nullptr;
    auto e = Make(track, name, loop);
    e->delay = std::max(0.0f, delay);
    // On an empty track the entry starts at once and its delay is not waited for, because Update
    // looks at the delay of queued entries only.
    if (!tracks_[track]) {
        tracks_[track] = e;
        return e.get();
    }
    queued_[track].push_back(e);
    return e.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.get();
}

void AnimationState::ClearTrack(int track) {
    tracks_.erase(track);
    queued_.erase(track);
}

void AnimationState::ClearTracks() {
    tracks_.clear();
    queued_.clear();
}

void AnimationState::Update(float dt) {
    if (dt <= 0) return;
    // The track numbers are copied first because a listener may set or clear tracks, which would
    // upset a direct walk over the map; each track is then looked up again.
    std::vector<int> keys;
    for (auto& [k, e] : tracks_) keys.push_back(k);
    for (int k : keys) {
        auto it = tracks_.find(k);
        if (it == tracks_.end() || !it->second) continue;
        std::shared_ptr<TrackEntry> e = it->second;  // kept alive through the notifications
        const float before = e->trackTime;
        e->trackTime += dt;
        // An entry without length never completes and never gives way to the queue.
        if (e->animationEnd <= 0) continue;
        // Completions crossed in this step (several for a long step of a short loop).
        int crossedBefore = static_cast<int>(std::floor(before / e->animationEnd));
        // Counts whole durations passed: with a 1 s loop, going from 0.9 s to 3.1 s takes the
        // count from 0 to 3 and raises three completions.
        int crossedNow = static_cast<int>(std::floor(e->trackTime / e->animationEnd));
        if (!e->loop) {
            // Capping both counts at 1 lets a one-shot complete once, however long it stays on the
            // track.
            crossedBefore = std::min(crossedBefore, 1);
            crossedNow = std::min(crossedNow, 1);
        }
        for (int c = crossedBefore; c < crossedNow; ++c) {
            e->completions++;
            e->Complete.Invoke(e.get());
            Complete.Invoke(e.get());
            if (GetCurrent(k) != e.get()) break;  // a listener replaced the animation
        }
        // A queued animation follows once the current one has ended (and its delay passed).
        auto q = queued_.find(k);
        if (GetCurrent(k) == e.get() && q != queued_.end() && !q->second.empty()) {
            auto next = q->second.front();
            // The track time is not wrapped for loops, so a 1 s loop followed by an entry with
            // delay 0.5 gives way once it reaches 1.5 s.
            if (e->trackTime >= e->animationEnd + next->delay) {
                q->second.erase(q->second.begin());
                tracks_[k] = next;
            }
        }
    }
}

SkeletonPose EvaluatePose(const TrackEntry* e) {
    SkeletonPose p;
    if (!e) return p;
    // Entries from AnimationState carry a look; the name serves for one that has none.
    const std::string& n = e->look.empty() ? e->animationName : e->look;
    const float t = e->Progress();
    if (n == "good" || n == "great" || n == "perfect" || n == "amazing" || n == "animation" || n == "animation_e") {
        // Pop in over the first quarter, hold, fade and rise over the last quarter.
        if (t < 0.25f)
            p.scale = std::max(0.0f, OutBack(t / 0.25f));
        else
            p.scale = 1;
        // Three full waves of 5 percent over the animation, on top of the pop.
        if (n == "animation" || n == "animation_e") p.scale *= 1 + 0.05f * std::sin(t * 6 * Mathf::PI);
        if (t > 0.75f) {
            const float f = (t - 0.75f) / 0.25f;
            p.alpha = 1 - f;
            p.offsetY = 0.3f * f;
        }
        // A finished one-shot stays on its track, so it is hidden by its alpha rather than
        // removed.
        if (!e->loop && e->trackTime >= e->animationEnd) p.alpha = 0;
    } else if (n == "click") {
        p.scale = 0.4f + 1.0f * t;
        p.alpha = 1 - t;
        if (!e->loop && e->trackTime >= e->animationEnd) p.alpha = 0;
    } else if (n == "looping") {
        p.scale = 1 + 0.06f * std::sin(t * 2 * Mathf::PI);
    } else if (IsGrade(n) && n[1] == '1') {
        // Shrinks from double size to 1; the cap removes OutBack's overshoot, so the letter does
        // not dip below its final size.
        p.scale = 2.0f - std::min(1.0f, OutBack(t));
        p.alpha = std::min(1.0f, t * 3);
    } else if (IsGrade(n)) {
        // The grade breathes a few times and then rests: a dialog left alone stops redrawing the
        // whole screen for a small pulse (it cost the game-over tally half a core).
        if (!e->loop || e->trackTime < kGradeBreaths * e->animationEnd) p.scale = 1 + 0.05f * std::sin(t * 2 * Mathf::PI);
    } else {
        p.alpha = 0.75f + 0.25f * std::cos(t * 2 * Mathf::PI);
    }
    return p;
}

// ---- World skeleton ----

void SkeletonAnimation::Awake() {
    if (!AnimationName.empty()) state_.SetAnimation(0, AnimationName, loop);
}

// A time scale of zero or less freezes the animation, since the state ignores steps that are not
// positive.
void SkeletonAnimation::Update() { state_.Update((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale); }

void SkeletonAnimation::Draw(DrawContext& ctx) {
    TrackEntry* e = state_.GetCurrent(0);
    if (!e) return;
    Ptr<Sprite> s = sprite;
    if (!s) {
        const std::string art = DefaultArtForAnimation(e->look.empty() ? e->animationName : e->look);
        if (art.empty()) return;
        s = Sprite::Load(art);
    }
    const SkeletonPose pose = EvaluatePose(e);
    if (pose.alpha <= 0 || pose.scale <= 0) return;
    const Vector2 size = s->worldSize() * pose.scale;
    // Places the pivot at the local origin, so scaling happens around it. The rise uses the
    // unscaled height and so does not depend on the pose's scale.
    const Vector2 mn{-s->pivot.x * size.x, -s->pivot.y * size.y + pose.offsetY * s->worldSize().y};
    Color c = color;
    c.a *= pose.alpha;
    if (s->isPlaceholder()) c = c * s->placeholder;
    ctx.DrawQuad(ctx.SpriteTexture(*s), transform()->localToWorld(), mn, mn + size, {0, 0}, {1, 1}, c);
}

// ---- UI skeleton ----

void SkeletonGraphic::Awake() {
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() { state_.Update((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale); }

void SkeletonGraphic::PopulateMesh(UIMesh& m) const {
    m.Clear();
    TrackEntry* e = state_.GetCurrent(0);
    auto* rt = rectTransform();
    if (!e || !rt) return;
    Ptr<Sprite> s = sprite;
    if (!s) {
        const std::string art = DefaultArtForAnimation(e->look.empty() ? e->animationName : e->look);
        // With no art for the look, the sprite stays null and a plain quad fills the rectangle,
        // where the world skeleton draws nothing.
        if (!art.empty()) s = Sprite::Load(art);
    }
    const SkeletonPose pose = EvaluatePose(e);
    if (pose.alpha <= 0 || pose.scale <= 0) return;
    Rect r = rt->rect();
    // Keep the picture's shape inside the rectangle.
    if (s && s->rect.height > 0 && r.height > 0) {
        // A 200 x 100 picture (ratio 2) in a 300 x 100 rectangle becomes 200 wide and centred; in
        // a 200 x 200 one it becomes 100 high.
        const float ar = s->rect.width / s->rect.height;
        if (r.width / r.height > ar) {
            const float w = r.height * ar;
            r = {r.center().x - w / 2, r.y, w, r.height};
        } else {
            const float h = r.width / ar;
            r = {r.x, r.center().y - h / 2, r.width, h};
        }
    }
    const Vector2 c = r.center();
    const float w = r.width * pose.scale, h = r.height * pose.scale;
    const float dy = pose.offsetY * r.height;
    Color col = DrawColor();
    col.a *= pose.alpha;
    if (s) {
        if (s->isPlaceholder())
            col = col * s->placeholder;
        else
            m.texture = s->texture;
    }
    m.AddQuad({c.x - w / 2, c.y - h / 2 + dy}, {c.x + w / 2, c.y + h / 2 + dy}, {0, 0}, {1, 1}, col);
}

}  // namespace engine
