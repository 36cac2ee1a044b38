#pragma once
// The day's board, opened from the main screen's daily button: which board today is, whether the
// next game counts for the day's ranking (the first game of the day online does; later ones,
// offline ones and a friend's board are practice), today's score with a button that copies the
// share text, and a button that plays the board of a code pasted from a friend's share text.
#include <array>
#include <functional>
#include <string>

#include "app_ui/DailyLogic.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

// A game of a day's board to start.
struct DailyStart {
    runs::DailyBoard board;
    bool ranked = false;        // counts for the day's ranking (its attempt is started)
    bool friendsBoard = false;  // a board from a friend's code (its day is unknown)
};

class DailyPopup : public VektaFramework::PopupBase {
public:
    // The game is started by appHooks.startDailyGame (the app screens fill it in).
    DailyLogic logic;
    engine::Ptr<engine::Text> dayLine;
    engine::Ptr<engine::Text> badge;
    engine::Ptr<engine::Text> tips;
    engine::Ptr<engine::Text> playText;
    engine::Ptr<engine::Text> scoreLine;
    engine::Ptr<engine::GameObject> playButton;
    engine::Ptr<engine::GameObject> shareButton;
    // The card of the last result (shown once a day's board has been played).
    engine::Ptr<engine::GameObject> resultCard;
    engine::Ptr<engine::Text> resultTitle;
    std::array<engine::Ptr<engine::Text>, 9> boardColumns;  // left to right, the top row first
    engine::Ptr<engine::Text> codeLine;
    engine::Ptr<engine::RectTransform> panel;
    // The line, tips and Paste button of a friend's board, and where they stand under the card.
    std::array<engine::Ptr<engine::Transform>, 3> friendPart;
    std::array<float, 3> friendY{};
    // True while the start of the ranked attempt waits for the server's answer.
    bool starting = false;

    void OnPlayClick();
    void OnShareClick();
    void OnPasteClick();
    // Shows the logic's choice.
    void Refresh();

    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;

private:
    void Begin(const DailyStart& start);
};
