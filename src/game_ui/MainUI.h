#pragma once
// The user-interface layer over the board: score, best score, the step score with its grade
// banner, the new-record effect, the rainbow-prop bar, the refresh button and (by language) the
// diamond counter, rank and settings buttons. The board drives its displays; its buttons spend
// refreshes, use the rainbow prop and open the shop or the settings.
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class GameData;
namespace engine {
class SkeletonGraphic;
struct TrackEntry;
}  // namespace engine
class Tutorials;
class GameField;

class MainUI : public engine::Component {
public:
    inline static engine::Ptr<MainUI> inst;

    engine::Ptr<engine::Text> score;
    engine::Ptr<engine::Text> bestScore;
    engine::Ptr<engine::Image> colorBlockProgress;
    engine::Ptr<engine::GameObject> fullProgressSpine;
    engine::Ptr<engine::SkeletonGraphic> spineGrid;
    engine::Ptr<engine::SkeletonGraphic> scoreSpine;
    engine::Ptr<engine::Text> scoreText;
    engine::Ptr<engine::SkeletonGraphic> newRecordSpine;
    engine::Ptr<engine::GameObject> newRecordTip;
    engine::Ptr<engine::GameObject> refreshIcon;
    engine::Ptr<engine::Text> refreshTimesText;
    engine::Ptr<engine::GameObject> refreshVideoBtn;
    engine::Ptr<engine::GameObject> scoreContent;
    engine::Ptr<engine::GameObject> diamondContent;
    engine::Ptr<engine::Text> diamondText;
    engine::Ptr<engine::GameObject> settingBtn;
    engine::Ptr<engine::GameObject> settingBtn_EN;
    engine::Ptr<engine::GameObject> rankBtn;
    engine::Ptr<engine::GameObject> dailyBtn;
    // Builder of the tutorial overlay.
    engine::GameObject* (*tutorialObj)(engine::Transform* parent) = nullptr;
    // The tutorial overlay's object while the tutorial runs.
    engine::Ptr<engine::GameObject> tutorials;
    engine::CoroutineHandle showScoreSequence = 0;
    int colourProgress = 0;

    GameData* Data() const;

    int ColourProgress() const { return colourProgress; }
    void ColourProgress(int value);
    void SetColourProgress(int value) { ColourProgress(value); }
    void SetScore();
    void ShowScore();
    void ShowBestScore();
    void AddRefreshTime(int addCount);
    void RefreshBlockGroup();
    void OnRefreshVideoClick();
    void OnDiamondClick();
    void OnColorBlockClick();
    void OnSettingClick();
    // Opens the rank screen.
    void OnRankClick();
    // Opens the day's board (not while the board moves: a step is under way).
    void OnDailyClick();
    // The game's refreshes are used up (GameSetting.useRefreshTimes): refreshes are neither used
    // nor sold until the next game.
    bool RefreshLimitReached() const;
    // The refresh counter and the get-more button from the record.
    void ShowRefreshTimes();
    // Best-score label (written by the board when a new best is reached).
    void ShowBestScoreLabel(int best);
    // Restart of the board: labels back to a fresh game.
    void ResetForNewGame();
    // The parts of the layout that depend on the language (it follows a change at once).
    void ApplyLanguage();
    // Creates the tutorial overlay from its template as a child of this screen.
    void CreateTutorial();
    // Builds the screen under `canvas` (the game scene's UI canvas) and connects it to the board.
    static MainUI* Create(engine::Transform* canvas, GameField* field);

    void Awake() override;
    // Sizes the screen to the board as the screen is now (at the start and after a resize).
    void FitToScreen();
    // Opens the tap ripple over the whole screen.
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Co ShowScoreText(std::string gradeLv);
    void OnNewRecordDone(engine::TrackEntry* entry);
    int shownDiamond_ = -1;
    int shownRefreshes_ = -1;
};
