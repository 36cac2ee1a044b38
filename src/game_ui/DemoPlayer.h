#pragma once
// A greedy player for demos and long-running tests: it plays the real game through the pointer,
// like a player would, game after game. Each move it tries every offered piece in every column it
// fits and takes the placement whose cells touch the most cells of their colour, preferring higher
// placements; ties are broken by a random source of its own, seeded from the run's seed. At a lost
// game it revives while it can (with a video when one is ready, else with diamonds, else it
// declines), and after the tally it presses restart.
#include <functional>
#include <string>
#include <vector>

#include "board/rules/Random.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "game_ui/GameHooks.h"

class BlockGroup;
class GameField;

class DemoPlayer : public engine::Component {
public:
    struct Move {
        BlockGroup* group = nullptr;
        int column = 0;
        int value = 0;
    };

    // Seconds to wait between moves (0: as soon as the board is idle).
    float thinkTime = 0.25f;
    // What to do at the revival offer: "video", "diamond" or "cancel" (the default tries video,
    // then diamond, then cancel).
    std::string reviveChoice;
    // Games started by this player (restarts).
    int restarts = 0;
    int moves = 0;

    // What it knows of the popups, the tutorial and the plugin's screens: gameHooks.demo.

    // The best placement now, or none; ties are broken with `random` (the engine's source when
    // none is given).
    static bool ChooseMove(GameField* f, Move& out, const std::vector<std::pair<BlockGroup*, int>>& refused = {},
                           rules::Random* random = nullptr);
    // Where the cells of `g` would land with column pick `column` (the rules' landing); false
    // when it does not fit.
    static bool Landing(GameField* f, BlockGroup* g, int column, std::vector<std::pair<int, int>>& cells);
    // The world point the pointer is released at to drop a piece of width W in `column`.
    static engine::Vector3 DropPoint(GameField* f, int W, int column);
    // True when the board waits for the player's next move.
    static bool BoardIdle(GameField* f);

    void Update() override;

private:
    enum class Phase { Idle, Pressed, Dragged, Tapped };
    Phase phase_ = Phase::Idle;
    // Placements the pieces refused since the last step (the drag's own fit test is the judge).
    std::vector<std::pair<BlockGroup*, int>> refused_;
    int stepAtRelease_ = -1;
    bool checkRelease_ = false;
    Move pending_{};
    float wait_ = 0;
    engine::Vector3 target_{};
    engine::Vector2 tap_{};
    // The player's tie-breaks, apart from the game's and the effects' random sources.
    rules::Random random_;
    bool seeded_ = false;
};
