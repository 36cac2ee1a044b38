// The two kinder-play switches in the game: the symbols on the cells and reduced motion. Both are
// kept in the player record (older records read the defaults), the symbol switch redraws every
// cell in sight at once, and reduced motion keeps the camera still.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app_ui/AccessPopup.h"
#include "board/Block.h"
#include "board/GameField.h"
#include "economy/EconomyFixture.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/GameServices.h"
#include "game_ui/ShakeCamera.h"
#include "support/TempFolder.h"

using VektaFramework::PopupManager;

namespace {

TEST(KinderPlayRecord, ARecordFromBeforeTheSwitchesReadsSymbolsOnAndTheDevicesMotion) {
    // A stored record written before the two settings existed, with a game in it.
    GameData before;
    before.tutorialStep = 7;
    before.bestScore = 4321;
    before.isOpenShake = false;
    before.SaveMapBlockInfo(1, 1, ColorType::Blue, ColorType::None);
    std::string text = before.ToJsonText();
    for (const char* key : {",\"isShowSymbols\":true", ",\"reduceMotion\":-1"}) {
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        text.erase(at, std::string(key).size());
    }
    const TempFolder dataDir("ts-kinder");
    dataDir.Write("GameData.json", text);
    engine::DriverOptions o;
    o.dataDir = dataDir.str();
    {
        engine::Driver d(o);
        const GameData& g = *GameDataManager::Instance()->data;
        EXPECT_TRUE(g.isShowSymbols);
        EXPECT_EQ(g.reduceMotion, -1);
        EXPECT_EQ(g.ToJsonText(), before.ToJsonText());  // nothing else changed
    }
}

TEST(KinderPlayRecord, ReducedMotionIsThePlayersChoiceElseTheDevicesPreference) {
    struct Case {
        int stored;
        std::optional<bool> device;
        bool reduces;
    } cases[] = {
        {-1, std::nullopt, false}, {-1, true, true},         {-1, false, false},  // not chosen: the device decides
        {0, true, false},          {1, false, true},         {1, std::nullopt, true},
        {7, true, true},           {7, std::nullopt, false},  // a damaged value counts as not chosen
    };
    for (const Case& c : cases) {
        engine::Application::SetPrefersReducedMotion(c.device);
        GameData g;
        g.reduceMotion = c.stored;
        EXPECT_EQ(g.ReducesMotion(), c.reduces)
            << "stored " << c.stored << ", device " << (c.device ? (*c.device ? "yes" : "no") : "silent");
    }
    GameData g;
    engine::Application::SetPrefersReducedMotion(true);
    g.SetReducesMotion(false);
    EXPECT_FALSE(g.ReducesMotion());  // the player's "off" outweighs the device
    engine::Application::SetPrefersReducedMotion(std::nullopt);
}

struct KinderPlayTest : EconomyFixture {
    void SetUp() override {
        EconomyFixture::SetUp();
        GameServices::Reset();
        data().tutorialStep = 7;
        engine::Application::SetPrefersReducedMotion(std::nullopt);
    }
    void TearDown() override {
        GameServices::Reset();
        engine::Application::SetPrefersReducedMotion(std::nullopt);
        EconomyFixture::TearDown();
    }
    GameField* StartGame() {
        engine::SceneManager::LoadScene(1);
        d.Frames(3);
        return GameField::inst.get();
    }
    // Every cell in sight (board and offered pieces) and whether each shows its symbol sprite.
    static std::vector<Block*> Cells(GameField* f) {
        std::vector<Block*> out;
        f->GetMapBlocks().ForEach([&](BoardPos, Block* b) { out.push_back(b); });
        for (BlockGroup* g : f->_cubeGroups)
            for (Block* b : g->GetBlockList()) out.push_back(b);
        return out;
    }
    static bool ShowsSymbol(Block* b) {
        const auto v = static_cast<size_t>(ToInt(b->blockColor));
        return b->spRenderer->sprite == b->symbolColorList[v];
    }
    static bool ShowsPlain(Block* b) {
        const auto v = static_cast<size_t>(ToInt(b->blockColor));
        return b->spRenderer->sprite == b->colorList[v];
    }
};

TEST_F(KinderPlayTest, TheSymbolSwitchRedrawsEveryCellAtOnceAndIsKept) {
    GameField* field = StartGame();
    ASSERT_TRUE(field);
    std::vector<Block*> cells = Cells(field);
    // A cell with a second colour shows its marker in the same look.
    ASSERT_FALSE(cells.empty());
    cells.front()->SetSecondColor(cells.front()->blockColor == ColorType::Red ? ColorType::Blue : ColorType::Red);
    auto marker = [&] {
        Block* b = cells.front();
        const auto v = static_cast<size_t>(ToInt(b->secondColor));
        return b->secondRenderer->sprite == b->symbolSmallColorList[v] ? "symbol"
               : b->secondRenderer->sprite == b->smallColorList[v]     ? "plain"
                                                                       : "other";
    };
    for (Block* b : cells) EXPECT_TRUE(ShowsSymbol(b)) << "symbols are on by default";
    EXPECT_STREQ(marker(), "symbol");
    EXPECT_EQ(Block::CellArtName(ColorType::Green), "cell_green_symbol");

    auto* settings = PopupManager::Instance()->Show<AccessPopup>();
    ASSERT_TRUE(settings && settings->symbolsActivate);
    d.Frame();
    EXPECT_TRUE(settings->symbolsActivate->isOn());
    settings->symbolsActivate->SetIsOn(false);
    EXPECT_FALSE(data().isShowSymbols);
    for (Block* b : cells) EXPECT_TRUE(ShowsPlain(b));
    EXPECT_STREQ(marker(), "plain");
    EXPECT_EQ(Block::CellArtName(ColorType::Green), "cell_green");
    EXPECT_EQ(Block::CellArtName(ColorType::Colour), "cell_rainbow");  // the rainbow cell keeps its look
    settings->ClickClose();
    d.Frame();
    // Cells made from now on follow the setting too (a refreshed offer).
    field->AutoSpawnGroup();
    for (Block* b : Cells(field)) EXPECT_TRUE(ShowsPlain(b));

    settings = PopupManager::Instance()->Show<AccessPopup>();
    d.Frame();
    EXPECT_FALSE(settings->symbolsActivate->isOn());  // the popup shows the stored choice
    settings->symbolsActivate->SetIsOn(true);
    for (Block* b : Cells(field)) EXPECT_TRUE(ShowsSymbol(b));
    settings->ClickClose();
    d.Frame();
}

TEST_F(KinderPlayTest, ReducedMotionKeepsTheCameraStillAndFollowsTheDeviceUntilThePlayerChooses) {
    GameField* field = StartGame();
    ASSERT_TRUE(field && field->hooks.shakeCamera);
    ShakeCamera* shaker = ShakeCamera::OfMainCamera();
    ASSERT_TRUE(shaker);

    engine::Application::SetPrefersReducedMotion(true);  // the desktop asks for less motion
    auto* settings = PopupManager::Instance()->Show<AccessPopup>();
    d.Frame();
    EXPECT_TRUE(settings->motionActivate->isOn());
    settings->ClickClose();
    d.Frame();
    field->hooks.shakeCamera(0.2f, 0.07f);
    EXPECT_FALSE(shaker->isPlaying);
    EXPECT_TRUE(shaker->paramQueue.empty());

    settings = PopupManager::Instance()->Show<AccessPopup>();
    d.Frame();
    settings->motionActivate->SetIsOn(false);  // the player wants the shake back
    EXPECT_EQ(data().reduceMotion, 0);
    settings->ClickClose();
    d.Frame();
    field->hooks.shakeCamera(0.2f, 0.07f);
    EXPECT_TRUE(shaker->isPlaying);
    d.Seconds(0.5f);
    EXPECT_FALSE(shaker->isPlaying);
}

}  // namespace

namespace {

// The desktop's preference, asked as the program asks it at start: GNOME's gsettings first, GTK's
// settings.ini when there is no answer from it. A scratch PATH holds a stand-in gsettings (or
// none) and a scratch XDG_CONFIG_HOME the GTK settings.
TEST(KinderPlayDevice, TheDesktopsReduceMotionPreferenceIsRead) {
    namespace fs = std::filesystem;
    const TempFolder scratch("ts-motion");
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "config" / "gtk-3.0");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    auto gsettings = [&](const std::string& body) {
        const fs::path p = dir / "bin" / "gsettings";
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p, fs::perms::owner_all);
    };
    auto gtk = [&](const std::string& line) {
        std::ofstream(dir / "config" / "gtk-3.0" / "settings.ini") << "[Settings]\n" << line << "\n";
    };
    struct Case {
        const char* what;
        std::string gsettingsBody;  // empty: no gsettings on the PATH
        std::string gtkLine;
        std::optional<bool> prefers;
    } cases[] = {
        {"GNOME animations off", "[ \"$3\" = enable-animations ] && echo false", "gtk-enable-animations=1", true},
        {"GNOME animations on", "echo true", "gtk-enable-animations=0", false},
        {"no GNOME schema: GTK's setting", "echo 'No such schema' >&2; exit 1", "gtk-enable-animations=0", true},
        {"no gsettings: GTK's setting", "", "gtk-enable-animations = false", true},
        {"an answer that says nothing", "echo maybe", "gtk-theme-name=Adwaita", std::nullopt},
        {"nothing at all", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "bin" / "gsettings");
        if (!c.gsettingsBody.empty()) gsettings(c.gsettingsBody);
        gtk(c.gtkLine);
        ::setenv("PATH", ((dir / "bin").string() + ":/bin:/usr/bin").c_str(), 1);
        if (c.gsettingsBody.empty()) ::setenv("PATH", (dir / "bin").c_str(), 1);  // no gsettings anywhere
        engine::Application::AskDeviceMotionPreference();
        ::setenv("PATH", oldPath.c_str(), 1);
        EXPECT_EQ(engine::Application::prefersReducedMotion(), c.prefers) << c.what;
    }
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    engine::Application::SetPrefersReducedMotion(std::nullopt);
}

}  // namespace
