// The game with its assets only in a package in memory (as a phone reads them from its APK) and no
// asset folder on disk: it starts from the launch screen, draws the board and plays a piece,
// exactly as it does from the asset folder.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/Display.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "record/GameDataManager.h"
#include "support/GameStart.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// What a run saw: its warnings and errors, the pictures of the settled board before and after a
// piece was played, and the score.
struct PlayedRun {
    std::vector<std::string> problems;
    std::string boardPixels, playedPixels;
    int score = -1;
    int cellsBefore = 0, cellsAfter = 0;
};

// The pixels of the frame drawn now (one frame with the picture display open).
std::string Picture(Driver& driver, const TempFolder& dir, const std::string& name) {
    DisplayOptions o;
    o.headless = true;
    o.picture = true;
    o.width = 270;
    o.height = 480;
    if (!Display::Open(o)) {
        ADD_FAILURE() << "no picture display";
        return {};
    }
    driver.Frame();
    const std::string file = (dir / (name + ".png")).string();
    const bool saved = Display::SaveScreenshot(file);
    Display::Close();
    if (!saved) {
        ADD_FAILURE() << "no screenshot";
        return {};
    }
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return {};
    std::string pixels(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    SDL_FreeSurface(s);
    return pixels;
}

int CellCount(GameField* f) {
    int n = 0;
    f->GetMapBlocks().ForEach([&](BoardPos, Block*) { ++n; });
    return n;
}

PlayedRun Play(const TempFolder& dir) {
    PlayedRun run;
    DriverOptions o;
    o.screenWidth = 270;
    o.screenHeight = 480;
    Driver driver(o);
    const int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l >= LogLevel::Warning) run.problems.emplace_back(m);
    });
    Log::SetConsole(false);
    GameDataManager::Instance()->data->tutorialStep = 7;  // a returning player: straight to a game
    SceneManager::LoadScene(0);
    EXPECT_TRUE(driver.RunUntil([] { return SceneManager::GetActiveScene().name == "Game" && GameField::inst; }, 400));
    GameField* f = GameField::inst.get();
    if (f && SettleBoard(driver, f)) {
        run.boardPixels = Picture(driver, dir, "board");
        run.cellsBefore = CellCount(f);
        BlockGroup* piece = nullptr;
        for (BlockGroup* g : f->_cubeGroups)
            if (Exists(g)) piece = g;
        if (piece) {
            const Vector3 at = DemoPlayer::DropPoint(f, piece->Width(), piece->FirstColumn());
            driver.PressWorld(piece->transform()->position());
            driver.Frame();
            driver.MoveWorld(at);
            driver.Frame();
            driver.ReleaseWorld(at);
            driver.Frame();
            EXPECT_TRUE(SettleBoard(driver, f));
            run.cellsAfter = CellCount(f);
            run.score = f->score;
            run.playedPixels = Picture(driver, dir, "played");
        }
    }
    Log::RemoveSink(sink);
    Log::SetConsole(true);
    World::Reset();
    return run;
}

std::map<std::string, std::string> PackageOf(const fs::path& assets) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(e.path(), assets).generic_string()] = bytes.str();
    }
    return files;
}

TEST(PackagedGameTest, StartsDrawsAndPlaysFromAPackageInMemoryAsFromTheAssetFolder) {
    const TempFolder dir("ts-packaged-game");
    const std::string folder = Application::assetPath();
    const PlayedRun fromFolder = Play(dir);
    ASSERT_FALSE(fromFolder.boardPixels.empty());
    ASSERT_GT(fromFolder.cellsBefore, 0);

    // The package in memory; the asset folder a path where nothing is.
    const auto previous = Assets::Current();
    Assets::Use(Assets::Memory(PackageOf(folder)));
    Application::SetAssetPath((dir / "no-asset-folder").string());
    const PlayedRun fromPackage = Play(dir);
    Application::SetAssetPath(folder);
    Assets::Use(previous);

    EXPECT_EQ(fromPackage.problems, fromFolder.problems);
    EXPECT_FALSE(fromPackage.boardPixels.empty());
    EXPECT_TRUE(fromPackage.boardPixels == fromFolder.boardPixels) << "the board looks different";
    EXPECT_TRUE(fromPackage.playedPixels == fromFolder.playedPixels) << "the played board looks different";
    EXPECT_NE(fromPackage.cellsAfter, fromPackage.cellsBefore) << "the piece was not played";
    EXPECT_EQ(fromPackage.cellsAfter, fromFolder.cellsAfter);
    EXPECT_EQ(fromPackage.score, fromFolder.score);
}

}  // namespace
