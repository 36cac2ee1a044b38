#pragma once
// The game's lifecycle on the board object: before the first frame it starts a new game or
// resumes the saved one; it restarts, revives and replays on the popups' request; and it shows an
// interstitial advert after a while without touches, then waits a 10-second cool-down.
//
// It sits beside GameField on the same object. The world around it (adverts, analytics, the clock,
// the main screen, the tutorial) is reached through `hooks`, which the game scene fills in; every
// hook may be left empty.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/DateTime.h"
#include "engine/Object.h"

class GameField;

// The lifecycle's calls to the world around it. Each runs on the game thread at the moment its
// line names (a game's start, a restart, a revival, the idle advert); none may destroy the board
// at once or start another restart from inside the call.
struct LifecycleHooks {
    // AdManager.ShowOptimizedInter with an empty placement name.
    std::function<void()> showInterstitial;
    // AdManager.isShowNative.
    std::function<bool()> isShowNative;
    // TrackHelper.GameStart.
    std::function<void()> trackGameStart;
    // TrackHelper.TotalGames(round).
    std::function<void(int round)> trackTotalGames;
    // A game has ended with this score (the tally, or a restart from the settings): the week's
    // best and the rankings hear of it. Called once per game.
    std::function<void(int score)> gameEnded;
    // TimeManager.Now; the engine clock when empty.
    std::function<engine::DateTime()> now;
    // Opens GuideAnimationPopup (tutorial step 1).
    std::function<void()> openGuidePopup;
    // Creates the tutorial overlay anew (after the player data was deleted).
    std::function<void()> recreateTutorial;
    // Main screen on a restart: score "0", best score, hidden new-record mark, refresh count.
    std::function<void()> resetMainScreen;
    // Board background animation "animation" (looping) on the main screen's spineGrid.
    std::function<void()> playGridAnimation;
    // The revival effect "PS_clear3row" at a local position of the board, and its sound.
    std::function<void(float localY)> playClearRowsEffect;
    // GameData.nowRefreshTimes = 0.
    std::function<void()> resetRefreshesOfGame;
    // ADSetting.noActionTime in seconds.
    std::function<float()> noActionTime;
    // A game of the day's board ended and the game it had put aside is back (the day's result
    // can be shown).
    std::function<void()> dayGameClosed;
};

class GameLifecycle : public engine::Component {
public:
    inline static engine::Ptr<GameLifecycle> inst;

    LifecycleHooks hooks;
    // Seconds of the advert cool-down.
    float adCooldown = 10;
    // False: the first frame starts nothing (a caller that sets the board up itself, the simulator).
    bool startOnFirstFrame = true;

    // Ends the current game and starts a new one (game-over popup, settings popup); the end of a
    // game of the day's board brings back the game it put aside instead.
    void Restart();
    // A game of the day's board (seed, colour set; its run flagged `runFlags` for day `day`): the
    // unfinished game is put aside in the record until it ends (a day's game in play is given up
    // for it instead).
    void StartDailyGame(std::uint64_t seed, int colourSet, std::uint8_t runFlags, int day);
    // True while a game of the day's board is played (a game is put aside).
    bool InDailyGame() const;
    // Starts over as a brand-new player (after the record was reset).
    void ReplayGame();
    // Revival (paid with a video, or with diamonds): clears the bottom rows, makes a new offer and
    // continues. The rules clear three rows (rules::kRevivalRows); another count is logged.
    void RestartDestroyRow(int destroyRows, bool byDiamonds = false);
    // Cool-down of the idle advert: canWatchAD false for 10 s.
    engine::Co CountAD_CDtime();
    void StartCD_CountDown();
    // The end of a finished game (the game-over tally's start): the game is recorded, the saved
    // board is dropped and the game is counted. Returns the new number of finished games.
    int EndGame();
    // Tells `hooks.gameEnded` of the current game's score, once per game however it ends (the
    // tally, a restart from the settings, the demo player's).
    void RecordEndedGame();
    void ResetCheckClickTime();

    // How the first frame went: true when a saved game was resumed.
    bool resumed() const { return resumed_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Co LoseResumedGameWithoutPlace();
    GameField* Field() const;
    engine::DateTime Now() const;
    void NewGameAtStart();
    void ClearBoardForNewGame();
    void StartTutorialIfDue();
    bool resumed_ = false;
    // The current game's end was recorded (RecordEndedGame); false again for each new game.
    bool recorded_ = false;
};
