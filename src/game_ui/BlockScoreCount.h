#pragma once
// The floating score of a removed group: "+N" in the group's colour, one unit above the group's
// label cell, over the board on the main screen's `scoreContent`. It stays 0.7 s, fades in 0.3 s
// and goes back to the object pool.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "record/ColorType.h"

class GameField;

class BlockScoreCount : public engine::Component {
public:
    static constexpr float kHold = 0.7f;
    static constexpr float kFade = 0.3f;

    engine::Ptr<engine::Text> score;
    // Label colour by ColorType value (Blue, Green, Purple, Red, Yellow, Colour, None).
    std::array<engine::Color, 7> colorList{};
    // Dark copies under the label that keep it readable over cells of its own colour; they follow
    // the label's opacity.
    std::vector<engine::Ptr<engine::Text>> outline;

    // Sets the text and colour and starts the hold-and-fade sequence.
    void Show(int points, ColorType color);

    void LateUpdate() override;

    // The board's floating label for the group scored at board cell (row, column). Does nothing
    // without a board or a main screen.
    static void ShowGroupScore(GameField* field, int row, int column, ColorType color, int points);
    // The label's template ("BlockScoreCount").
    static void BuildTemplate(engine::GameObject* root);

private:
    engine::Co FadeAndRecycle();
};
