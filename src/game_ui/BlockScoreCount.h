#pragma once
// The floating score of a removed group: "+N" in the group's colour, one unit above the group's
// label cell, over the board on the main screen's `scoreContent`. It stays 0.7 s, fades in 0.3 s
// and goes back to the object pool. Where that place is taken (another group's label of the same
// moment, the score, the step score, the new-record word, the trophy button) it moves to the nearest free
// place, up or down a line first.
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
    // The height of a label's line, and how many lines (or half widths) it may move to be free.
    static constexpr float kLineHeight = 58;
    static constexpr int kRings = 4;

    engine::Ptr<engine::Text> score;
    // Label colour by ColorType value (Blue, Green, Purple, Red, Yellow, Colour, None).
    std::array<engine::Color, 7> colorList{};
    // Dark copies under the label that keep it readable over cells of its own colour; they follow
    // the label's opacity.
    std::vector<engine::Ptr<engine::Text>> outline;

    // Where the label's text is, in its parent's space (set by Place), and where it would be
    // had nothing been in the way.
    engine::Rect box;
    engine::Vector3 wanted;

    // Sets the text and colour and starts the hold-and-fade sequence.
    void Show(int points, ColorType color);
    // Moves the label from where it stands to the nearest place whose text covers none of `taken`
    // (rectangles in its parent's space); it stays where it is when no such place is near.
    void Place(const std::vector<engine::Rect>& taken);

    void LateUpdate() override;

    // The board's floating label for the group scored at board cell (row, column). Does nothing
    // without a board or a main screen.
    static void ShowGroupScore(GameField* field, int row, int column, ColorType color, int points);
    // Places every label on screen again (something new came up among them: the new-record
    // effect).
    static void MakeRoom();
    // The label's template ("BlockScoreCount").
    static void BuildTemplate(engine::GameObject* root);

private:
    engine::Co FadeAndRecycle();
};
