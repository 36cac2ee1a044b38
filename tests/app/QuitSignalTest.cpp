// A headless run ends on SIGTERM through the normal quit path (quit notifications and saves run,
// the program reports how many frames it ran and exits with status 0), as the window does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(QuitSignalTest, AHeadlessRunQuitsThroughTheNormalPathOnSigterm) {
    const TempFolder scratch("tumblestack-sigterm");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path& dir = scratch.path();
    const fs::path log = dir / "log.txt";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        const std::string data = (dir / "data").string();
        ::execl(TS_GAME_EXE, TS_GAME_EXE, "--headless", "--autoplay", "--no-plugin", "--fixed-dt", "0.02", "--seed", "3",
                "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // Wait until the game runs and has written its record (the first game is on the board).
    const fs::path record = dir / "data" / "GameData.json";
    bool running = false;
    for (int i = 0; i < 30000 && !running; ++i) {
        running = fs::exists(record) && ReadAll(record).find("\"mapBlockList\":[{") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended by itself:\n" << ReadAll(log);
    }
    ASSERT_TRUE(running) << ReadAll(log);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    // A run that ignores the signal is stopped after a long while and the test fails.
    for (int i = 0; i < 30000 && done == 0; ++i) {
        done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the game ran on after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string out = ReadAll(log);
    EXPECT_NE(out.find("quit after"), std::string::npos) << out;
    // The quit saves ran: the record still holds the game, readable.
    EXPECT_NE(ReadAll(record).find("\"tutorialStep\""), std::string::npos);
}

}  // namespace
