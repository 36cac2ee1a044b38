#pragma once
// The board's calls to the world around it: the main screen, sounds, popups, effects, analytics,
// the tutorial and the input guards. Each hook may be left empty; the board then uses the
// smallest stand-in (noted per hook). The game screen fills these in when it is built; tests and
// the simulator set their own to observe the board.
//
// Every hook runs on the game thread from inside the board's step (a frame callback or one of the
// board's timed sequences); none may destroy the board, its cells or its pieces at once
// (Object::Destroy is fine), start another step, or wait.
#include <functional>
#include <string>
#include <vector>

#include "board/rules/Game.h"
#include "record/ColorType.h"

class Block;
class Piece;

struct BoardHooks {
    // At a drop, a match pass, a refresh and a new line: the sound effect by key ("putdown_block",
    // "crush01", ...); must not change the board.
    std::function<void(const std::string& key)> playSound;
    // The rainbow bar changed (the rules hold its value): the main screen shows it.
    std::function<void(int)> setColourProgress;
    // Main screen: score label, step score with grade banner, best-score label, new-record effect.
    std::function<void()> setScore;
    std::function<void()> showScore;
    std::function<void(int best)> showBestScoreLabel;
    std::function<void()> showBestScore;
    // At the end of a lost game: opens a popup by class name ("RevivalPopup", "GameOverPopup");
    // without a hook the board records the name in GameField::openPopups. Must not restart the
    // game from inside the call (the board is still ending its step).
    std::function<void(const std::string& popup)> showPopup;
    // Floating score label at board cell (row, column) in the colour of the group.
    std::function<void(int row, int column, ColorType color, int points)> showGroupScore;
    // Effects: crush burst per cell of a committed group, rise trails, the rainbow conversion.
    std::function<void(Block* block)> playCrushEffects;
    std::function<void(Piece* group)> changeToColourEffect;
    std::function<void()> refreshOfferEffect;
    // Rise trails under the lowest cell of each column of a placed piece, as it starts rising.
    std::function<void(const std::vector<Block*>& moveBlocks)> createBlockTrail;
    // Camera shake (type 0, seconds, power) and phone vibration in milliseconds.
    std::function<void(float duration, float power)> shakeCamera;
    std::function<void(long long milliseconds)> vibrate;
    // Analytics: a new best score.
    std::function<void(int score)> trackRecord;
    // Tutorial: the overlay's next step; stop its animations.
    std::function<void()> tutorialGoStep;
    std::function<void()> tutorialStopAllAnim;
    // Input guards, asked by the pieces on every press and drag: a popup is showing, an advert
    // covers the screen, the pointer is over a user-interface element; must only answer.
    std::function<bool()> isPopupShowing;
    std::function<bool()> isAdMasking;
    std::function<bool()> isPointerOverUI;
    // The rules took an action of the player (a drop, a refresh, the rainbow prop, a revival, a
    // restart; after it was played, before it is shown), and a new game began (its seed, colour
    // set and rules version are the rules' now): for the game's run. Must not play an action.
    std::function<void(const rules::Action& action)> actionPlayed;
    std::function<void()> gameStarted;
};
