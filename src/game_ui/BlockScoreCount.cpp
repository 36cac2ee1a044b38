#include "game_ui/BlockScoreCount.h"

#include <string>

#include "board/Block.h"
#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/pool/PoolManager.h"
#include "game_ui/MainUI.h"
#include "game_ui/Ui.h"

using engine::Color;

void BlockScoreCount::Show(int points, ColorType color) {
    if (!score) return;
    score->text = "+" + std::to_string(points);
    const int i = ToInt(color);
    score->color = i >= 0 && i < static_cast<int>(colorList.size()) ? colorList[static_cast<size_t>(i)] : Color::White();
    for (auto& o : outline)
        if (o) o->text = score->text;
    StopAllCoroutines();
    StartCoroutine(FadeAndRecycle());
}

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
        if (!o) continue;
        // Faster than the label: eight overlapping copies would otherwise darken into a smudge.
        o->color.a = score->color.a * score->color.a * 0.9f;
        if (o->text != score->text) o->text = score->text;
    }
}

void BlockScoreCount::ShowGroupScore(GameField* field, int row, int column, ColorType color, int points) {
    if (!engine::Exists(field) || !MainUI::inst || !MainUI::inst->scoreContent) return;
    auto* label =
        VektaFramework::PoolManager::Instance()->CreateObject<BlockScoreCount>(true, MainUI::inst->scoreContent->transform());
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
    label->Show(points, color);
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
