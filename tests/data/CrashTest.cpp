// Kills a process that saves the player record in a loop, at random moments, many times over,
// and checks after every kill that the stored record loads complete: the last save that finished,
// or the one that was being written when the process died. Nothing else is acceptable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "record/GameData.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A full record whose every part is derived from `n`, so a mixed or cut record is detected.
GameData RecordFor(std::int32_t n) {
    GameData g;
    g.score = n;
    g.bestScore = n * 2;
    g.totalScore = static_cast<std::int64_t>(n) * 1000;
    g.tutorialStep = 7;
    g.lastStartTime = engine::DateTime(2026, 1, 1).AddSeconds(n).ToString();
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 9; ++col)
            g.SaveMapBlockInfo(row, col, static_cast<ColorType>((n + row + col) % 5), ColorType::None);
    for (int slot = 0; slot < 3; ++slot) g.SaveBlockGroupInfo(slot, n % 50, {ColorType::Red, ColorType::Blue, ColorType::Green});
    return g;
}

bool Complete(const GameData& g) { return g.ToJsonText() == RecordFor(g.score).ToJsonText(); }

// Loads the record; `n` is its number, -1 when nothing is stored, -2 when it could not be used.
int LoadNumber(engine::Storage::LoadOutcome& outcome) {
    GameData loaded;
    bool ok = false;
    outcome = engine::Storage::Load("GameData", [&](const nlohmann::json& doc, std::string& error) {
        GameData fresh;
        VektaFramework::Repairs repairs;
        if (!fresh.FromJson(doc, repairs) || !repairs.empty()) return false;
        if (!Complete(fresh)) {
            error = "the record is not complete";
            return false;
        }
        loaded = fresh;
        ok = true;
        return true;
    });
    if (outcome == engine::Storage::LoadOutcome::Missing) return -1;
    return ok ? loaded.score : -2;
}

[[noreturn]] void SaveForever(int startFrom, int reportFd) {
    for (std::int32_t n = startFrom;; ++n) {
        const GameData g = RecordFor(n);
        if (!engine::Storage::SaveText("GameData", g.ToJsonText())) _exit(3);
        // Tell the parent this save has finished.
        if (::write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST(CrashTest, EveryLoadAfterAKillYieldsTheLastRecordOrTheOneBefore) {
    const TempFolder scratch("ts-crash");
    const fs::path& dir = scratch.path();
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Log::SetConsole(false);

    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> pause(0, 15000);  // microseconds before the kill (a save takes a few)
    const int rounds = 400;
    int lastFinished = -1;  // the newest save reported finished
    int killedMidWrite = 0, sawLatest = 0, sawInFlight = 0, totalSaves = 0;

    for (int round = 0; round < rounds; ++round) {
        engine::Storage::LoadOutcome outcome;
        const int stored = LoadNumber(outcome);
        ASSERT_NE(stored, -2) << "round " << round << ": the stored record could not be used";
        if (lastFinished >= 0) {
            ASSERT_TRUE(stored == lastFinished || stored == lastFinished + 1)
                << "round " << round << ": loaded " << stored << ", last finished save " << lastFinished;
            ASSERT_EQ(outcome, engine::Storage::LoadOutcome::Loaded) << "round " << round;
            if (stored == lastFinished)
                ++sawLatest;
            else
                ++sawInFlight;
        }
        lastFinished = std::max(lastFinished, stored);

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(stored + 1, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself (status " << status << ")";
        std::int32_t n = 0;
        int reported = 0;
        while (::read(fds[0], &n, sizeof n) == sizeof n) {
            lastFinished = std::max(lastFinished, static_cast<int>(n));
            ++reported;
        }
        ::close(fds[0]);
        totalSaves += reported;
        if (fs::exists(dir / "GameData.json.tmp")) ++killedMidWrite;
    }
    // No damaged copy was ever set aside.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();

    std::cout << "[ figures  ] " << rounds << " kills, " << totalSaves << " saves finished, " << killedMidWrite
              << " kills left a temporary file behind; loads gave the last finished save " << sawLatest
              << " times and the save in flight " << sawInFlight << " times\n";
    engine::Log::SetConsole(true);
}

}  // namespace
