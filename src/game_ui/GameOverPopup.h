#pragma once
// The tally at the end of a game: the score counts up, the best score, the best combo and the
// most cells removed in one step appear one after another, then the grade letter; the rating
// prompt may follow; the restart button starts a new game.
#include <string>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class SkeletonGraphic;
struct TrackEntry;
}  // namespace engine

class GameOverPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Text> score;
    engine::Ptr<engine::Text> bestScore;
    engine::Ptr<engine::Text> maxCombo;
    engine::Ptr<engine::Text> maxDestroyed;
    engine::Ptr<engine::SkeletonGraphic> grade;
    // The line beside the grade that says what it measures; shown with the grade.
    engine::Ptr<engine::GameObject> gradeNote;
    engine::Ptr<engine::GameObject> btnStart;
    engine::Ptr<engine::Transform> line;
    engine::Ptr<engine::GameObject> newRecordTip;
    engine::Ptr<engine::GameObject> noAdBtn;
    // In the advert removal's place once it is owned: a line saying so.
    engine::Ptr<engine::GameObject> noAdOwned;
    std::string gradeStr;

    // Ends the game (drops the saved board, counts the game) and starts the tally.
    void Init();
    void OnRestartClick();
    void OnNoAdClick();
    // The back key does not start the next game: the tally stays until "Play again".
    void OnBackKey() override {}
    // The grade letter of the board's game; plays its sound.
    std::string GradeLv();
    engine::Co NumAdd(engine::Ptr<engine::Text> txt, float startValue, float targetValue, float maxDuration, float interval);

    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;

private:
    engine::Co ShowInfo();
    void OnGradeEntranceDone(engine::TrackEntry* entry);
    static void SetPanel(const engine::Ptr<engine::Text>& label, int levelsUp, bool on);
    // The advert removal's row: the offer at the store's price, or the line saying it is owned.
    void ShowAdvertRemoval();
};
