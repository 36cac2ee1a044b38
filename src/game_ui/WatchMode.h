#pragma once
// Watching a recorded game: the game screen is built again and the run is played on it by the
// board itself, action after action at the pace it was played (a long thought is cut short), with
// the same playback as a game: rises, passes, labels, sounds, new lines. A bar at the top names
// the game and has pause, twice the speed and close; the player's own game is not touched (the
// board writes a record of its own) and comes back when the watch is closed. Nothing the watcher
// taps reaches the board.
#include <string>

#include "board/runs/RunRecord.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class GameField;

namespace WatchMode {
// Watches `runText` (a run's text) titled `title` (who played it): false when it cannot be read
// or does not play on these rules. `loadNow`: the game scene is loaded again at once (else the
// watch waits for the next load of the game scene: the start of the app).
bool Watch(const std::string& runText, const std::string& title, bool loadNow = true);
// --watch FILE: the file holds a run's text, or a "runGet" answer ({"run":..., "nickname":...});
// false (and logged) when it holds neither. The watch begins when the game scene loads.
bool WatchFile(const std::string& path);
bool Active();
// Back to the player's game.
void Stop();
}  // namespace WatchMode

// Plays the run on the board (one per watch, beside the board).
class WatchPlayer : public engine::Component {
public:
    runs::RunRecord run;
    std::string title;
    // Game time of the run shown so far (ms), and the next action to play.
    double clockMs = 0;
    size_t next = 0;
    bool paused = false;
    bool fast = false;
    bool ended = false;
    // The longest pause between two actions (ms): a player's long thought is not waited out.
    double longestWaitMs = 1500;
    engine::Ptr<engine::Text> titleText;
    engine::Ptr<engine::Text> speedText;
    engine::Ptr<engine::GameObject> pauseIcon, playIcon;
    // Pause and twice the speed: gone once the run has ended (close stays).
    engine::Ptr<engine::GameObject> pauseButton, speedButton;

    inline static engine::Ptr<WatchPlayer> inst;

    void SetPaused(bool on);
    void SetFast(bool on);
    // Builds the bar over the main screen.
    void BuildBar();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool PlayNext(GameField* f);
    void ShowTitle();
};
