// The run record's text: it reads back what it wrote, stays small, and refuses every text that
// is not a whole, well-formed run, with a reason and without crashing.
#include <gtest/gtest.h>

#include <random>

#include "board/runs/RunRecord.h"

using runs::ActionKind;
using runs::RunRecord;

namespace {

// A game of `steps` drops with a refresh, a rainbow and a revival on the way, at a player's pace.
RunRecord PlayedRun(int steps, std::uint32_t seed = 7) {
    std::mt19937 rng(seed);
    RunRecord r;
    r.rules = 1;
    r.seed = 0x0123456789ABCDEFull ^ seed;
    r.colorSet = 4;
    std::int64_t t = 600;
    for (int s = 0; s < steps; ++s) {
        if (s == steps / 3) r.Add(ActionKind::Refresh, s, t += 700);
        if (s == steps / 2) r.Add(ActionKind::Rainbow, s, t += 500);
        t += 450 + static_cast<std::int64_t>(rng() % 3000);
        r.Add(ActionKind::Drop, s, t, static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 9));
    }
    r.Add(ActionKind::ReviveVideo, steps, t += 4000);
    r.clockMs = t + 1200;
    return r;
}

TEST(RunRecordTest, ReadsBackWhatItWrote) {
    std::vector<RunRecord> runs = {RunRecord{}, PlayedRun(1), PlayedRun(300), PlayedRun(3000, 99)};
    RunRecord daily = PlayedRun(40);
    daily.flags = RunRecord::kDaily | RunRecord::kUnranked;
    daily.day = 20'000;
    daily.seed = ~0ull;
    daily.colorSet = 6;
    daily.Add(ActionKind::ReviveDiamonds, 40, daily.clockMs);
    daily.Add(ActionKind::Restart, 40, daily.clockMs + 10);
    runs.push_back(daily);
    RunRecord restarted = PlayedRun(10);  // the game after a restart: from its random state
    restarted.flags = RunRecord::kFromState;
    restarted.state[0] = 1;
    restarted.state[3] = ~0ull;
    runs.push_back(restarted);
    for (const auto& r : runs) {
        std::string error;
        const std::string text = r.Encode();
        auto back = RunRecord::Decode(text, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, r);
        EXPECT_EQ(back->Encode(), text);
    }
    EXPECT_TRUE(daily.Ended());
    EXPECT_FALSE(runs[2].Ended());
}

TEST(RunRecordTest, APlayersGameIsSmall) {
    // About 5 text characters per action at a player's pace: a 300-step game well under 4 KB.
    const std::string text = PlayedRun(300).Encode();
    EXPECT_LT(text.size(), 4096u);
    EXPECT_LT(text.size(), 300u * 6);
}

TEST(RunRecordTest, IdentityIgnoresTimesButNotTheGame) {
    const RunRecord a = PlayedRun(50);
    RunRecord slower = a;
    for (auto& act : slower.actions) act.timeMs *= 2;
    slower.clockMs *= 2;
    EXPECT_EQ(a.Identity(), slower.Identity());
    RunRecord other = a;
    other.actions[10].column = other.actions[10].column % 9 + 1;
    EXPECT_NE(a.Identity(), other.Identity());
    RunRecord otherSeed = a;
    otherSeed.seed ^= 1;
    EXPECT_NE(a.Identity(), otherSeed.Identity());
}

TEST(RunRecordTest, ActionsNeverGoBackInTimeOrSteps) {
    RunRecord r;
    r.Add(ActionKind::Drop, 3, 1000, 1, 5);
    r.Add(ActionKind::Drop, 2, 900, 2, 9);  // a caller's slip: kept in order
    EXPECT_EQ(r.actions[1].step, 3);
    EXPECT_EQ(r.actions[1].timeMs, 1000);
    r.Add(ActionKind::Drop, 4, 1100, 7, 40);  // out of range: clamped when written
    std::string error;
    auto back = RunRecord::Decode(r.Encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->actions[2].slot, 2);
    EXPECT_EQ(back->actions[2].column, 9);
}

TEST(RunRecordTest, RefusesWhatIsNotAWholeRun) {
    // Its last action (a restart at the same moment) is three bytes: code, 0, 0.
    RunRecord run = PlayedRun(20);
    run.Add(ActionKind::Restart, 20, run.actions.back().timeMs);
    const std::string good = run.Encode();
    const std::string bytes = *RunRecord::FromText(good);
    auto withByte = [&](size_t at, char b) {
        std::string s = bytes;
        s[at] = b;
        return RunRecord::ToText(s);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not base64url", good.substr(0, 8) + "+/" + good.substr(10), "not base64url"},
        {"impossible length", good + std::string((5 - good.size() % 4) % 4, 'A'), "not base64url"},
        {"unknown format", withByte(0, 2), "format 2"},
        {"colour set out of range", withByte(10, 7), "out of range"},
        {"unknown flag", withByte(11, 32), "out of range"},
        {"trailing bytes", RunRecord::ToText(bytes + std::string(2, '\0')), "after its last action"},
        {"unknown action code", RunRecord::ToText(std::string(bytes).replace(bytes.size() - 3, 1, 1, '\x09')), "unknown code"},
        {"drop off the board", RunRecord::ToText(std::string(bytes).replace(bytes.size() - 3, 1, 1, '\xFF')),
         "outside the board"},
        {"too long", std::string(RunRecord::kMaxTextBytes + 4, 'A'), "longer than"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(RunRecord::Decode(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Cut short anywhere: refused, never read past its end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(RunRecord::Decode(RunRecord::ToText(bytes.substr(0, n)), error)) << n;
    }
}

TEST(RunRecordTest, ACountBeyondTheBoundIsRefusedBeforeAnythingIsRead) {
    RunRecord r;
    std::string bytes = *RunRecord::FromText(r.Encode());
    bytes.pop_back();                                 // the count 0
    bytes += std::string("\xFF\xFF\xFF\xFF\x0F", 5);  // about four thousand million actions
    std::string error;
    EXPECT_FALSE(RunRecord::Decode(RunRecord::ToText(bytes), error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

}  // namespace
