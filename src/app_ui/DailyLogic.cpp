/*
 * Load sets an offline choice at once and, when there is a request helper, asks the server to
 * replace it. Both the answer and a failure end in Ready and call changed, so a listener can
 * simply redraw from choice and state. ShareText builds the text that is kept in the record and
 * later split into lines by the popup.
 */
#include "app_ui/DailyLogic.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "game_ui/Lang.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "server/GxHttpRequest.h"

// Only the first "{0}" and the first "{1}" are replaced, and the 3 is the length of such a mark.
// With b left out, "{1}" is removed.
std::string DailyLogic::Fill(std::string text, const std::string& a, const std::string& b) {
    auto put = [&](const char* mark, const std::string& v) {
        const auto at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 3, v);
    };
    put("{0}", a);
    put("{1}", b);
    return text;
}

DailyChoice DailyLogic::Offline(const GameData& data, const engine::DateTime& now) {
    DailyChoice c;
    const int day = runs::DayNumber(now.Year(), now.Month(), now.Day()).value_or(0);
    c.board = runs::DailyBoardOf(day);
    c.online = false;
    c.played = data.dailyPlayedDay == day;
    c.score = c.played ? data.dailyScore : 0;
    return c;
}

bool DailyLogic::FromAnswer(const nlohmann::ordered_json& answer, const GameData& data, DailyChoice& out) {
    if (!answer.is_object()) return false;
    auto day = answer.find("day");
    auto seed = answer.find("seed");
    if (day == answer.end() || !day->is_number_integer() || seed == answer.end() || !seed->is_string()) return false;
    const auto d = day->get<std::int64_t>();
    // The upper bound also keeps the later cast to int from overflowing.
    if (d < 0 || d > 10'000'000) return false;
    const std::string text = seed->get<std::string>();
    std::uint64_t s = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    // The whole text must be one unsigned decimal number: "12a", "-5", an empty text and a value
    // beyond 64 bits are all refused, and out stays untouched.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return false;
    DailyChoice c;
    c.board = runs::DailyBoardFromSeed(static_cast<int>(d), s);
    c.online = true;
    auto played = answer.find("played");
    // Either source is enough, so an attempt noted only in the local record still counts as used.
    c.played = (played != answer.end() && played->is_boolean() && played->get<bool>()) || data.dailyPlayedDay == c.board.day;
    auto score = answer.find("score");
    if (c.played) {
        c.score = data.dailyPlayedDay == c.board.day ? data.dailyScore : 0;
        // The higher score wins: 1200 in the record and 900 from the server give 1200. Clamping
        // happens in 64 bits, before the value is narrowed to int.
        if (score != answer.end() && score->is_number_integer())
            c.score = std::max<int>(
                c.score, static_cast<int>(std::clamp<std::int64_t>(score->get<std::int64_t>(), 0, GameData::kMaxScore)));
    }
    out = c;
    return true;
}

void DailyLogic::Load(const GameData& data, const engine::DateTime& now) {
    choice = Offline(data, now);
    if (!Gxtech::GxHttpRequest::helper) {
        state = State::Ready;
        return;
    }
    // Set before the request goes out, so an answer delivered straight away isn't overwritten by
    // Loading.
    state = State::Loading;
    // The answer may come after this logic's screen has gone: it then changes nothing.
    std::weak_ptr<int> alive = alive_;
    Gxtech::GxHttpRequest::RequestDaily(
        [this, alive](const nlohmann::ordered_json& a) {
            // The record is fetched when the answer arrives, so a game finished in the meantime is
            // taken into account.
            if (!alive.expired()) OnAnswer(a, *GameDataManager::Instance()->data);
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) OnFailed();
        });
}

void DailyLogic::OnAnswer(const nlohmann::ordered_json& answer, const GameData& data) {
    DailyChoice c;
    // An answer that names no board leaves the offline choice standing, which is unranked.
    if (FromAnswer(answer, data, c)) choice = c;
    state = State::Ready;
    if (changed) changed();
}

void DailyLogic::OnFailed() {
    state = State::Ready;
    if (changed) changed();
}

// Each symbol is a single UTF-8 character, because the popup cuts a row into columns one character
// at a time.
const char* DailyLogic::Symbol(ColorType c) {
    switch (c) {
        case ColorType::Blue: return "●";
        case ColorType::Green: return "▲";
        case ColorType::Purple: return "◆";
        case ColorType::Red: return "♥";
        case ColorType::Yellow: return "★";
        case ColorType::Colour: return "✦";
        case ColorType::None: break;
    }
    return "□";
}

std::string DailyLogic::ShareText(const Grid& board, int score, const runs::DailyBoard& day, bool friendsBoard) {
    const std::string code = runs::SeedCode(day.seed, day.colorSet);
    std::string out = friendsBoard ? Fill(GameLang::Translate("shareFriendTitle"), code)
                                   : Fill(GameLang::Translate("shareTitle"), std::to_string(day.day), runs::DayText(day.day));
    out += "\n";
    out += Fill(GameLang::Translate("shareScore"), std::to_string(score));
    out += "\n";
    for (const auto& row : board) {
        for (ColorType c : row) out += Symbol(c);
        out += "\n";
    }
    // No line break follows the code: the popup takes the last line as the code and those from the
    // third up to it as board rows.
    out += Fill(GameLang::Translate("shareCode"), code);
    return out;
}
