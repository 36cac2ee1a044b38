// The recorded games (tests/board/data/recorded-games.txt: 20,000 games of the simulator's
// recording player, one hash per game over the board, the offer, the counters, the sounds, the
// score labels and the popups after every action) still play exactly as they were recorded.
// Regenerate the record only for a change of the rules that is meant:
//   build/bin/tumblestack-sim --record tests/board/data/recorded-games.txt --bot 20000 --seed 1
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/World.h"
#include "sim/BoardSim.h"

namespace {

// The frame-by-frame game is slow, and much slower under the sanitizers: a sample of it.
#if defined(TS_SANITIZE_BUILD)
constexpr int kFramedGames = 16;
constexpr int kModelGames = 80;
#else
constexpr int kFramedGames = 400;
constexpr int kModelGames = 20000;
#endif

struct Record {
    std::vector<std::uint64_t> hashes;
    std::uint64_t seed = 0;
    int rulesVersion = 0;
};

Record ReadRecord() {
    Record r;
    std::ifstream in(std::string(TS_TEST_DATA_DIR) + "/recorded-games.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    EXPECT_TRUE(in && BoardSim::ReadGameHashes(ss.str(), r.hashes, r.seed, r.rulesVersion, error)) << error;
    return r;
}

// Plays games [first, first + count) of the record and names those that differ.
void ExpectSameGames(const Record& r, int first, int count, BoardSim::Options opt) {
    opt.rulesVersion = r.rulesVersion;
    ASSERT_LE(static_cast<size_t>(first + count), r.hashes.size());
    const auto played = BoardSim::RecordGames(first, count, r.seed, opt);
    engine::World::Reset();
    int differ = 0;
    for (int i = 0; i < count; ++i) {
        if (BoardSim::SameGame(played[static_cast<size_t>(i)], r.hashes[static_cast<size_t>(first + i)])) continue;
        if (++differ <= 10) ADD_FAILURE() << "recorded game " << first + i << " plays differently";
    }
    EXPECT_EQ(differ, 0);
}

TEST(RecordedGamesTest, TheRecordHoldsTwentyThousandGames) {
    const Record r = ReadRecord();
    EXPECT_EQ(r.hashes.size(), 20000u);
    EXPECT_EQ(r.seed, 1u);
    EXPECT_EQ(r.rulesVersion, 1);
}

// The rules model alone, with the rules the games were recorded with: every game (a share of
// them under the sanitizers).
TEST(RecordedGamesTest, TheRulesModelPlaysEveryRecordedGame) {
    const Record r = ReadRecord();
    BoardSim::Options opt;
    opt.throughModel = true;
    ExpectSameGames(r, 0, std::min(kModelGames, static_cast<int>(r.hashes.size())), opt);
}

// The whole game, frame by frame, through the pieces' drag: games from the start and from the
// end of the record (a game's hash does not depend on the games played before it). All of them:
//   build/bin/tumblestack-sim --check tests/board/data/recorded-games.txt --full
TEST(RecordedGamesTest, TheFramedGamePlaysTheRecordedGames) {
    const Record r = ReadRecord();
    BoardSim::Options opt;
    opt.dt = BoardSim::kBotDt;
    ExpectSameGames(r, 0, kFramedGames / 2, opt);
    ExpectSameGames(r, static_cast<int>(r.hashes.size()) - kFramedGames / 2, kFramedGames / 2, opt);
}

TEST(RecordedGamesTest, ARecordThatIsNotOneIsRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no header"},
        {"# tumblestack recorded games: 2 games from seed 1, x\n0000000a\n", "2 games but 1"},
        {"# tumblestack recorded games: 1 games from seed 1, x\n0000000g\n", "not a hex digit"},
        {"# tumblestack recorded games: 1 games from seed 1, x\n00000\n", "cut short"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> h;
        std::uint64_t seed = 0;
        int version = 0;
        std::string error;
        EXPECT_FALSE(BoardSim::ReadGameHashes(c.text, h, seed, version, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
