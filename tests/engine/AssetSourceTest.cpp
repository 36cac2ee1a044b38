// The asset seam: a folder, a package read through SDL's file functions and its manifest, and
// files in memory answer alike, and refuse any path that is not inside the assets.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

TEST(AssetPathTest, OnlyPlainPathsInsideTheAssetsAreAssetPaths) {
    for (const char* ok : {"a", "art/cell.png", "Localization/Chinese.json", "a.b/c"}) EXPECT_TRUE(Assets::IsAssetPath(ok)) << ok;
    for (const char* bad : {"", "/a", "../a", "a/../b", "a//b", "a/", "./a", "a/.", "a\\b"})
        EXPECT_FALSE(Assets::IsAssetPath(bad)) << bad;
}

// The same few files, a file in a sub-folder and a folder named like a file, in each kind of
// source.
const std::map<std::string, std::string> kFiles = {
    {"Localization/English.json", R"({"ok":"OK"})"},
    {"Localization/Chinese.json", R"({"ok":"好"})"},
    {"art/cell.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    {"art/more/deep.png", "deep"},
    {"empty.txt", ""},
};

struct SourceKind {
    const char* name;
    std::function<std::shared_ptr<AssetSource>(const TempFolder&)> make;
};
void PrintTo(const SourceKind& k, std::ostream* os) { *os << k.name; }

void WriteAll(const TempFolder& dir, bool withManifest) {
    std::string manifest;
    for (const auto& [path, bytes] : kFiles) {
        dir.Write(path, bytes);
        manifest += path + "\tdigest\r\n";  // as the manifest script writes it, with a Windows line end
    }
    fs::create_directories(dir / "art" / "folder.png");
    if (withManifest) dir.Write("manifest.txt", manifest + "\n../outside\n");
}

const SourceKind kKinds[] = {
    {"Folder",
     [](const TempFolder& dir) {
         WriteAll(dir, false);
         return Assets::Folder(dir.str());
     }},
    {"Package",
     [](const TempFolder& dir) {
         WriteAll(dir, true);
         return Assets::Package(dir.str());
     }},
    {"Memory", [](const TempFolder&) { return Assets::Memory(kFiles); }},
};

class AssetSourceTest : public ::testing::TestWithParam<SourceKind> {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        previous_ = Assets::Current();
        Assets::Use(GetParam().make(dir_));
    }
    void TearDown() override {
        Assets::Use(previous_);
        Log::SetConsole(true);
    }
    TempFolder dir_{"ts-asset-source"};
    std::shared_ptr<AssetSource> previous_;
};

TEST_P(AssetSourceTest, ReadsListsAndRefusesAlike) {
    for (const auto& [path, bytes] : kFiles) {
        EXPECT_TRUE(Assets::Exists(path)) << path;
        EXPECT_EQ(Assets::Read(path), bytes) << path;
    }
    EXPECT_FALSE(Assets::Exists("art/none.png"));
    EXPECT_EQ(Assets::Read("art/none.png"), std::nullopt);
    EXPECT_FALSE(Assets::Exists("art/folder.png")) << "a folder is no asset";
    // Larger than the caller's bound: not read.
    EXPECT_EQ(Assets::Read("Localization/English.json", 3), std::nullopt);
    EXPECT_EQ(Assets::Read("empty.txt", 0), std::string());
    // A folder lists its own files, sorted, not those of its sub-folders nor the sub-folders.
    EXPECT_EQ(Assets::List("Localization"), (std::vector<std::string>{"Chinese.json", "English.json"}));
    EXPECT_EQ(Assets::List("art"), (std::vector<std::string>{"cell.png"}));
    EXPECT_TRUE(Assets::List("none").empty());
    // Paths that leave the assets read as missing, whatever is there.
    for (const char* bad : {"../English.json", "Localization/../empty.txt", "/etc/hostname"}) {
        EXPECT_FALSE(Assets::Exists(bad)) << bad;
        EXPECT_EQ(Assets::Read(bad), std::nullopt) << bad;
        EXPECT_EQ(Assets::Open(bad), nullptr) << bad;
    }
    EXPECT_TRUE(Assets::List("..").empty());
}

TEST_P(AssetSourceTest, AStreamOwnsItsBytesAndSeeksWithinThem) {
    SDL_RWops* rw = Assets::Open("art/cell.png");
    ASSERT_NE(rw, nullptr);
    const std::string& bytes = kFiles.at("art/cell.png");
    EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(bytes.size()));
    char head[4] = {};
    ASSERT_EQ(SDL_RWread(rw, head, 1, 4), 4u);
    EXPECT_EQ(std::string(head, 4), bytes.substr(0, 4));
    EXPECT_EQ(SDL_RWseek(rw, -4, RW_SEEK_END), static_cast<Sint64>(bytes.size() - 4));
    char tail[8] = {};
    EXPECT_EQ(SDL_RWread(rw, tail, 1, 8), 4u) << "reads stop at the end";
    EXPECT_EQ(std::string(tail, 4), bytes.substr(bytes.size() - 4));
    EXPECT_LT(SDL_RWseek(rw, 1, RW_SEEK_END), 0) << "no seeking past the end";
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u) << "assets are read only";
    EXPECT_EQ(SDL_RWclose(rw), 0);
    EXPECT_EQ(Assets::Open("art/none.png"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AssetSourceTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SourceKind>& i) { return std::string(i.param.name); });

TEST(AssetSourceChange, EveryUseRaisesTheVersionAndNoneMeansTheAssetFolder) {
    const auto previous = Assets::Current();
    const auto before = Assets::Version();
    Assets::Use(Assets::Memory({{"only.txt", "x"}}));
    EXPECT_GT(Assets::Version(), before);
    EXPECT_TRUE(Assets::Exists("only.txt"));
    EXPECT_FALSE(Assets::Exists("Resources/ResManager.json"));
    Assets::Use(nullptr);
    EXPECT_TRUE(Assets::Exists("Resources/ResManager.json")) << "the folder at " << Application::assetPath();
    Assets::Use(previous);
}

#if defined(TS_CMAKE_COMMAND) && defined(TS_MANIFEST_SCRIPT)
// The real assets read as a phone reads its package: the manifest script lists them, SDL's file
// functions read them, and every file reads back byte for byte, every folder lists what it holds.
TEST(RealPackageTest, EveryAssetReadsBackThroughThePackage) {
    const fs::path assets = Application::assetPath();
    const TempFolder package("ts-real-package");
    ASSERT_FALSE(package.path().empty());
    const std::string command = std::string("\"") + TS_CMAKE_COMMAND + "\" -DASSETS=\"" + assets.string() + "\" -DOUT=\"" +
                                (package / "manifest.txt").string() + "\" -P \"" + TS_MANIFEST_SCRIPT + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const auto& top : fs::directory_iterator(assets))
        fs::create_directory_symlink(top.path(), package / top.path().filename());
    const auto previous = Assets::Current();
    Assets::Use(Assets::Package(package.str()));
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const std::string path = fs::relative(e.path(), assets).generic_string();
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ASSERT_EQ(Assets::Read(path), bytes.str()) << path;
        const fs::path folder = fs::path(path).parent_path();
        const auto listed = Assets::List(folder.generic_string());
        EXPECT_NE(std::find(listed.begin(), listed.end(), e.path().filename().string()), listed.end()) << path;
    }
    EXPECT_GT(files, 10);
    Assets::Use(previous);
}
#endif

}  // namespace
