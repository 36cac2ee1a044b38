#pragma once
// The day's board apart from its screen: which board today is (the game server's date and seed;
// without a server the board of the local day number, unranked), whether the player's one ranked
// attempt of the day is still there, and the text a player shares when the game is over.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "board/runs/DailyBoard.h"
#include "record/ColorType.h"

class GameData;
namespace engine {
class DateTime;
}

struct DailyChoice {
    runs::DailyBoard board;
    bool online = false;  // the server said which board today is
    bool played = false;  // today's ranked attempt is used (the next game is practice)
    int score = 0;        // that attempt's score, when played
    // The next game counts for the day's ranking.
    bool ranked() const { return online && !played; }
};

class DailyLogic {
public:
    enum class State { Loading, Ready };
    State state = State::Ready;
    DailyChoice choice;
    // Called when the choice changed (the server's answer came, or failed).
    std::function<void()> changed;

    // Today's board at once from the local day (offline, unranked), then the server's answer
    // when there is a server connection (state Loading until it comes).
    void Load(const GameData& data, const engine::DateTime& now);
    // The server's "dailyGet" answer (or its failure, which leaves the offline board).
    void OnAnswer(const nlohmann::ordered_json& answer, const GameData& data);
    void OnFailed();

    // The board of the local day, as a player without a server has it.
    static DailyChoice Offline(const GameData& data, const engine::DateTime& now);
    // The board a server's answer names; false when the answer does not name one.
    static bool FromAnswer(const nlohmann::ordered_json& answer, const GameData& data, DailyChoice& out);

    // The text a player shares: the game's title (the day's number and date, or the code of a
    // friend's board), the score, the final board as symbols (one line per row: circle,
    // triangle, diamond, heart and star for blue, green, purple, red and yellow, a sparkle for a
    // rainbow cell, a white square for an empty place), and the board's code.
    using Grid = std::array<std::array<ColorType, 9>, 10>;
    static std::string ShareText(const Grid& board, int score, const runs::DailyBoard& day, bool friendsBoard);
    // The symbol of a cell's colour in the share text.
    static const char* Symbol(ColorType c);
    // A translated text with its "{0}" and "{1}" filled in.
    static std::string Fill(std::string text, const std::string& a, const std::string& b = {});

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
