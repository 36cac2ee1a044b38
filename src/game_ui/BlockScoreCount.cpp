#include "game_ui/BlockScoreCount.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/PoolManager.h"
#include "game_ui/MainUI.h"
#include "game_ui/Ui.h"

using engine::Color;

// A colour value outside the table falls back to white: the table has seven entries, so 6 is the
// last valid index and 7 would give white.
void BlockScoreCount::Show(int points, ColorType color) {
    if (!score) return;
    score->text = "+" + std::to_string(points);
    const int i = ToInt(color);
    score->color = i >= 0 && i < static_cast<int>(colorList.size()) ? colorList[static_cast<size_t>(i)] : Color::White();
    for (auto& o : outline)
        if (o) o->text = score->text;
    // A hold still running from an earlier Show would otherwise start fading the new score too
    // soon.
    StopAllCoroutines();
    StartCoroutine(FadeAndRecycle());
}

// The label may lose its text object during the hold, so `score` is tested again after the wait.
// The fade's completion runs later still and therefore holds a Ptr to the component, tested before
// recycling, instead of a bare `this`.
engine::Co BlockScoreCount::FadeAndRecycle() {
    co_await engine::WaitForSeconds(kHold);
    if (!score) co_return;
    engine::Ptr<BlockScoreCount> self = this;
    engine::FadeTo(score.get(), 0, kFade)->OnComplete([self] {
        if (self) VektaFramework::PoolMgrExternal::Recycle(self->gameObject());
    });
}

void BlockScoreCount::LateUpdate() {
    if (!score) return;
    for (auto& o : outline) {
        // Squaring makes the outline fade ahead of the label: label alpha 1 gives 0.9, 0.5 gives
        // 0.225 and 0 gives 0.
        if (!o) continue;
        // Faster than the label: eight overlapping copies would otherwise darken into a smudge.
        o->color.a = score->color.a * score->color.a * 0.9f;
        if (o->text != score->text) o->text = score->text;
    }
}

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The rectangle an element covers, in the space of `space` (the labels' parent).
engine::Rect RectIn(engine::Transform* element, engine::Transform* space) {
    auto* rt = engine::ComponentAs<engine::RectTransform>(element);
    if (!rt) return {};
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& w : c) {
        const engine::Vector3 p = space->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// What a floating group score must not cover: the other labels still on screen, the score, the
// step score, the new-record word and effect, and the trophy and day's buttons.
std::vector<engine::Rect> Taken(const BlockScoreCount* self, engine::Transform* space) {
    std::vector<engine::Rect> out;
    for (engine::Transform* c : space->children()) {
        auto* other = c->gameObject()->GetComponent<BlockScoreCount>();
        if (other && other != self && c->gameObject()->activeSelf() && other->box.width > 0) out.push_back(other->box);
    }
    MainUI* ui = MainUI::inst.get();
    if (!ui) return out;
    auto add = [&](engine::GameObject* go) {
        if (go && go->activeInHierarchy()) out.push_back(RectIn(go->transform(), space));
    };
    add(ui->score ? ui->score->gameObject() : nullptr);
    add(ui->scoreText ? ui->scoreText->gameObject() : nullptr);
    add(ui->newRecordTip.get());
    add(ui->newRecordSpine ? ui->newRecordSpine->gameObject() : nullptr);
    add(ui->rankBtn.get());
    add(ui->dailyBtn.get());
    return out;
}

}  // namespace

void BlockScoreCount::ShowGroupScore(GameField* field, int row, int column, ColorType color, int points) {
    if (!engine::Exists(field) || !MainUI::inst || !MainUI::inst->scoreContent) return;
    engine::Transform* space = MainUI::inst->scoreContent->transform();
    auto* label = VektaFramework::PoolManager::Instance()->CreateObject<BlockScoreCount>(true, space);
    if (!label) return;
    engine::Transform* t = label->transform();
    t->SetLocalScale({1, 1, 0});
    // Above the group's label cell; where the cell is already gone, above its board place.
    engine::Vector3 at;
    if (Block* cell = field->CellAt({row, column}))
        at = cell->transform()->position();
    else if (field->blockContent)
        at = field->blockContent->TransformPoint(GameField::LocalCenter({row, column}));
    else
        at = field->transform()->TransformPoint(GameField::LocalCenter({row, column}));
    t->SetPosition({at.x, at.y + 1, 0});
    label->wanted = t->localPosition();
    label->Show(points, color);
    label->Place(Taken(label, space));
}

void BlockScoreCount::MakeRoom() {
    if (!MainUI::inst || !MainUI::inst->scoreContent) return;
    engine::Transform* space = MainUI::inst->scoreContent->transform();
    std::vector<BlockScoreCount*> shown;
    for (engine::Transform* c : space->children())
        if (auto* l = c->gameObject()->GetComponent<BlockScoreCount>(); l && c->gameObject()->activeSelf()) shown.push_back(l);
    // Placed again one by one, in the order they came, each around the place it wanted.
    for (BlockScoreCount* l : shown) l->box = {};
    for (BlockScoreCount* l : shown) {
        l->transform()->SetLocalPosition(l->wanted);
        l->Place(Taken(l, space));
    }
}

void BlockScoreCount::Place(const std::vector<engine::Rect>& taken) {
    engine::Transform* t = transform();
    const engine::Vector3 from = t->localPosition();
    // The text's own extent (its outline included), not the label's whole rectangle.
    const float w = (score ? score->preferredWidth() : 100) + 12, h = kLineHeight;
    auto boxAt = [&](engine::Vector3 p) { return engine::Rect{p.x - w / 2, p.y - h / 2, w, h}; };
    auto free = [&](const engine::Rect& r) {
        for (const auto& o : taken)
            if (Overlap(r, o)) return false;
        return true;
    };
    // The nearest free place, a line up or down or half a label to a side at a time (up before
    // down, straight before sideways at the same distance).
    struct Step {
        int dx, dy;
    };
    std::vector<Step> steps;
    for (int dy = -kRings; dy <= kRings; ++dy)
        for (int dx = -kRings; dx <= kRings; ++dx) steps.push_back({dx, dy});
    auto far = [&](const Step& s) {
        const float x = static_cast<float>(s.dx) * w * 0.5f, y = static_cast<float>(s.dy) * h;
        return x * x + y * y;
    };
    std::stable_sort(steps.begin(), steps.end(), [&](const Step& a, const Step& b) {
        if (far(a) != far(b)) return far(a) < far(b);
        if (std::abs(a.dx) != std::abs(b.dx)) return std::abs(a.dx) < std::abs(b.dx);
        return a.dy > b.dy;
    });
    engine::Vector3 best = from;
    for (const Step& s : steps) {
        const engine::Vector3 p{from.x + static_cast<float>(s.dx) * w * 0.5f, from.y + static_cast<float>(s.dy) * h, from.z};
        if (free(boxAt(p))) {
            best = p;
            break;
        }
    }
    t->SetLocalPosition(best);
    box = boxAt(best);
}

namespace {

const engine::Vector2 kScoreMid{0.5f, 0.5f};

void BuildBlockScoreCount(engine::GameObject* root) {
    root->AddComponent<VektaFramework::PoolObject>();
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->SetSizeDelta({200, 70});
    auto* label = root->AddComponent<BlockScoreCount>();
    // A dark outline: eight offset copies drawn before the label, so it reads over cells of its
    // own colour too.
    const engine::Vector2 offsets[] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {-3, -3}, {3, -3}, {-3, 3}, {3, 3}};
    for (auto off : offsets) {
        auto* o = Ui::Label("outline", rt, "", 44, kScoreMid, off, {200, 70}, Color::FromBytes(36, 20, 58));
        label->outline.push_back(o);
    }
    label->score = Ui::Label("score", rt, "", 44, kScoreMid, {0, 0}, {200, 70}, Ui::kWhite);
    label->colorList = {Color::FromBytes(110, 185, 255),   // Blue
                        Color::FromBytes(120, 235, 110),   // Green
                        Color::FromBytes(230, 130, 255),   // Purple
                        Color::FromBytes(255, 110, 110),   // Red
                        Color::FromBytes(255, 222, 80),    // Yellow
                        Color::FromBytes(255, 255, 255),   // Colour (rainbow)
                        Color::FromBytes(255, 255, 255)};  // None
}
}  // namespace

void BlockScoreCount::BuildTemplate(engine::GameObject* root) { BuildBlockScoreCount(root); }
