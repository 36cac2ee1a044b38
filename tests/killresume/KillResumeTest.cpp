// The game process is killed (SIGKILL) at random moments while the auto-player plays, many times
// in a row; every restart must find the last saved step, or the one being written when the kill
// came, and the board must come back exactly as that record says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "data/DataHooks.h"
#include "data/RecordFingerprint.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

[[noreturn]] void PlayForever(const std::string& dir, const std::string& journal, std::uint64_t seed) {
    Log::SetLevel(LogLevel::Error);
    DriverOptions o;
    o.dataDir = dir;
    o.keepDataDir = true;
    o.seed = seed;
    Driver d(o);
    const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    // The journal line goes to disk before the record is written, so the stored record is always
    // the journal's last line or the one before it.
    VektaFramework::dataHooks.beforeWrite = [fd](const std::string&, const VektaFramework::DataBase& record) {
        const auto* g = dynamic_cast<const GameData*>(&record);
        if (!g) return;  // only the player record is journalled
        const std::string line = VektaFramework::RecordFingerprint(*g) + "\n";
        if (::write(fd, line.data(), line.size()) < 0) std::_Exit(3);
        ::fsync(fd);
    };
    SceneManager::LoadScene(1);
    d.Frame();
    auto* player = GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    player->thinkTime = 0;
    for (;;) d.Frame();
}

}  // namespace

TEST(KillResumeTest, EveryRestartResumesTheLastSavedStepOrTheOneBefore) {
    const TempFolder scratch("tumblestack-kill");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.str();
    const std::string journal = dir + "/journal.txt";
    std::mt19937 rng(20261223);
    int resumedGames = 0, checkedBoards = 0;
    size_t lastJournal = 0;
    std::string lastStored = VektaFramework::RecordFingerprint(GameData());  // a fresh install
    size_t linesBefore = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) PlayForever(dir, journal, 1000 + static_cast<std::uint64_t>(round));
        // Let the game save a few more steps whatever the machine's load, then kill it at a
        // random moment of the step in progress.
        // The first run plays through the whole tutorial (an interrupted tutorial starts over).
        const size_t want = round == 0 ? 60 : lastJournal + static_cast<size_t>(std::uniform_int_distribution<int>(1, 5)(rng));
        for (int polls = 0; polls < 60000 && ReadLines(journal).size() < want; ++polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game process ended by itself (status " << status << ")";

        const auto lines = ReadLines(journal);
        {
            DriverOptions o;
            o.dataDir = dir;
            o.keepDataDir = true;
            Driver d(o);
            // The check below runs the game too: its saves go into the journal like the game's.
            const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
            VektaFramework::dataHooks.beforeWrite = [fd](const std::string&, const VektaFramework::DataBase& record) {
                const auto* rec = dynamic_cast<const GameData*>(&record);
                if (!rec) return;
                const std::string line = VektaFramework::RecordFingerprint(*rec) + "\n";
                if (::write(fd, line.data(), line.size()) < 0) return;
                ::fsync(fd);
            };
            GameData* g = GameDataManager::Instance()->data.get();
            ASSERT_NE(g, nullptr);
            const std::string stored = VektaFramework::RecordFingerprint(*g);
            if (!lines.empty()) {
                const bool last = stored == lines.back();
                // When this round only began one write and it did not finish (a slow disk), the
                // record is still the one the round started from: the one before that write.
                const bool onlyWriteInFlight = lines.size() <= linesBefore + 1 && stored == lastStored;
                const bool before = (lines.size() >= 2 && stored == lines[lines.size() - 2]) || onlyWriteInFlight;
                EXPECT_TRUE(last || before) << "round " << round << ": the stored record is neither the last "
                                            << "saved step nor the one before\n  stored " << stored << "\n  last   "
                                            << lines.back();
            }
            lastStored = stored;
            linesBefore = lines.size();
            // The board comes back as the record says.
            const bool resumable = g->tutorialStep >= 6 && !(g->mapBlockList.empty() && g->blockGroupList.empty());
            const auto cells = g->mapBlockList;
            const auto pieces = g->blockGroupList;
            const int score = g->score;
            SceneManager::LoadScene(1);
            d.Frames(2);
            GameField* f = GameField::inst.get();
            ASSERT_NE(f, nullptr);
            if (resumable) {
                ++resumedGames;
                EXPECT_TRUE(GameLifecycle::inst->resumed());
                EXPECT_EQ(f->score, score);
                EXPECT_EQ(f->mapBlockList.Count(), static_cast<int>(cells.size()));
                for (const auto& c : cells) {
                    Block* b = f->CellAt({c.row, c.col});
                    ASSERT_NE(b, nullptr) << c.row << "," << c.col;
                    EXPECT_EQ(b->blockColor, c.blockColor);
                    EXPECT_EQ(b->secondColor, c.secondColor);
                }
                ASSERT_EQ(f->_cubeGroups.size(), pieces.size());
                for (size_t i = 0; i < pieces.size(); ++i) {
                    BlockGroup* piece = f->_cubeGroups[i];
                    EXPECT_EQ(piece->index, pieces[i].touchFieldIndex);
                    EXPECT_EQ(piece->ShapeId(), pieces[i].id);
                    ASSERT_EQ(piece->cubes.size(), pieces[i].colors.size());
                    for (size_t k = 0; k < pieces[i].colors.size(); ++k)
                        EXPECT_EQ(piece->cubes[k]->blockColor, pieces[i].colors[k]);
                }
                ++checkedBoards;
            }
        }
        World::Reset();
        VektaFramework::dataHooks.beforeWrite = {};
        // What the check itself saved is now the stored record.
        const auto after = ReadLines(journal);
        if (after.size() > lines.size()) lastStored = after.back();
        linesBefore = after.size();
        lastJournal = after.size();
    }
    // The runs must really have played: many saves, resumed games among the restarts.
    EXPECT_GE(lastJournal, 30u);
    EXPECT_GT(resumedGames, 5);
    EXPECT_EQ(checkedBoards, resumedGames);
}
