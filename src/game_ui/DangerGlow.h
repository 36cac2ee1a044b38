#pragma once
// The warning that the stack nears the bottom: while a column's lowest cell is in row 9 or 10 (the
// game ends when a cell reaches row 10), a red glow lies over the board's bottom rows and a soft
// sound marks its coming. It is looked at while the board is at rest (a drop passing through the
// bottom rows on its way up is no danger) and goes as soon as the danger has gone.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"

class GameField;

class DangerGlow : public engine::Component {
public:
    static constexpr int kDangerRow = 9;
    // Alpha of the glow when it is fully on.
    static constexpr float kAlpha = 1.0f;

    engine::Ptr<engine::SpriteRenderer> glow;
    bool on = false;

    // The deepest row that holds a cell (0 for an empty board).
    static int DeepestRow(const GameField* f);

    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool show);
    engine::TweenPtr fade_;
};
