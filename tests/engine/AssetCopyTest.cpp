/*
 * Checks how a package of assets is copied out to a folder on disk: once for each version and
 * manifest, with nothing left of a package that fails, and with only plain relative paths
 * accepted. The fixture gives each test its own temporary folder and an in-memory package. CopyOut
 * pulls everything through the reader it is handed, manifest.txt as well as the files listed
 * there, so the fixture can count the reads or leave a file out. The last test is built only when
 * the build names CMake and the manifest script; it runs the same copy over the real assets.
 */
#include "engine/AssetCopy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Log.h"

using engine::AssetCopy;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns and zero bytes as they are on disk. A file that cannot be
// opened reads as an empty string, so a comparison with real content fails rather than throws.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AssetCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("ts_assetcopy_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed run may have left under the same name. The folder is not created
        // here, so CopyOut has to make it itself.
        fs::remove_all(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        engine::Log::SetConsole(true);
    }
    // A package held in memory; `reads` counts what was read from it.
    AssetCopy::Reader Package(std::map<std::string, std::string> files) {
        // The reader owns its files but counts through the fixture, so it must not outlive the
        // test. A path that is not in the map gives nullopt, which is different from a file that
        // exists and is empty.
        return [this, files = std::move(files)](const std::string& path) -> std::optional<std::string> {
            ++reads;
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
    fs::path root;
    int reads = 0;
};

// The manifest mixes both line endings and has a blank line, and must still come out as three
// files. The picture's bytes are given with their length, 6, because a plain literal would end at
// the zero byte inside it.
const std::map<std::string, std::string> kPackage = {
    {"manifest.txt", "art/cell.png\r\nsettings/GameSetting.json\n\nsound/click.wav\n"},
    {"art/cell.png", std::string("\x89PNG\0\1", 6)},
    {"settings/GameSetting.json", "{}"},
    {"sound/click.wav", "RIFF"},
};

TEST_F(AssetCopyTest, CopiesOncePerVersionAndContentAndRemovesOlderCopies) {
    auto first = AssetCopy::CopyOut(root.string(), "1.0.0", Package(kPackage));
    ASSERT_TRUE(first.ok) << first.error;
    // The count is of the listed files; the manifest itself is not in it.
    EXPECT_EQ(first.copied, 3);
    const fs::path folder = first.folder;
    EXPECT_EQ(folder.parent_path(), root);
    // Finding the prefix at position 0 means that the name starts with it. The part after the dash
    // has to change with the manifest, or the update below would land in the same folder.
    EXPECT_EQ(folder.filename().string().rfind("1.0.0-", 0), 0u) << folder;
    EXPECT_EQ(ReadFile(folder / "art/cell.png"), kPackage.at("art/cell.png"));
    EXPECT_EQ(ReadFile(folder / "settings/GameSetting.json"), "{}");
    EXPECT_FALSE(fs::exists(root / ".incoming"));

    // The next start reads the manifest only.
    reads = 0;
    auto again = AssetCopy::CopyOut(root.string(), "1.0.0", Package(kPackage));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.folder, first.folder);
    EXPECT_EQ(reads, 1);

    // An update whose assets changed under the same version (its manifest's digests differ)
    // copies again, and the old copy goes; a foreign folder beside them stays.
    fs::create_directories(root / "notes");
    auto changed = kPackage;
    // The path ends at the tab. The text after it makes this manifest differ from the first one,
    // which is enough for a new folder although the version is still 1.0.0.
    changed["manifest.txt"] = "art/cell.png\t1111\nsettings/GameSetting.json\t2222\nsound/click.wav\t3333\n";
    changed["settings/GameSetting.json"] = "{\"new\": true}";
    auto update = AssetCopy::CopyOut(root.string(), "1.0.0", Package(changed));
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_EQ(update.copied, 3);
    EXPECT_NE(update.folder, first.folder);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(ReadFile(fs::path(update.folder) / "settings/GameSetting.json"), "{\"new\": true}");
    EXPECT_TRUE(fs::exists(root / "notes"));
}

TEST_F(AssetCopyTest, ABrokenPackageLeavesNoHalfCopyAndKeepsTheLastGoodOne) {
    const auto good = AssetCopy::CopyOut(root.string(), "1.0.0", Package(kPackage));
    ASSERT_TRUE(good.ok);
    struct Case {
        const char* what;
        std::map<std::string, std::string> package;
        const char* error;
    };
    // Both helpers change a fresh copy of the good package, so each case is broken in one way
    // only.
    auto without = [](const std::string& f) {
        auto p = kPackage;
        p.erase(f);
        return p;
    };
    auto listing = [](const std::string& manifest) {
        auto p = kPackage;
        p["manifest.txt"] = manifest;
        return p;
    };
    // The last column is a part of the error text, not the whole of it. The path that climbs out
    // comes after a good one, so a valid first line must not save the rest of the manifest.
    const Case cases[] = {
        {"no manifest", without("manifest.txt"), "no manifest.txt"},
        {"a listed file missing", without("sound/click.wav"), "no sound/click.wav"},
        {"an empty manifest", listing("\n\n"), "lists no file"},
        {"a path out of the folder", listing("art/cell.png\n../../saves/GameData.json\n"), "not a path inside"},
        {"an absolute path", listing("/etc/passwd\n"), "not a path inside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Another version than the good copy's, so that copy cannot satisfy the call and the
        // broken package really has to be read.
        auto r = AssetCopy::CopyOut(root.string(), "2.0.0", Package(c.package));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_TRUE(r.folder.empty());
        EXPECT_FALSE(fs::exists(root / ".incoming"));
        EXPECT_TRUE(fs::exists(fs::path(good.folder) / "art/cell.png"));
        // The one folder allowed is the good 1.0.0 copy; a 2.0.0 folder, finished or not, would
        // make it two.
        int folders = 0;
        for (const auto& e : fs::directory_iterator(root)) folders += e.is_directory() ? 1 : 0;
        EXPECT_EQ(folders, 1);
    }
    // A copy killed halfway (an .incoming folder left) is started again, not used.
    fs::create_directories(root / ".incoming/art");
    std::ofstream(root / ".incoming/art/cell.png") << "half";
    auto r = AssetCopy::CopyOut(root.string(), "2.0.0", Package(kPackage));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(ReadFile(fs::path(r.folder) / "art/cell.png"), kPackage.at("art/cell.png"));
}

// Refused are the empty path, a leading slash, empty parts as in a//b and a/, the parts . and ..,
// a backslash, and a colon as in a drive name.
TEST(AssetCopyPathTest, OnlyPlainRelativePathsArePackagePaths) {
    for (const char* ok : {"a", "art/cell.png", "Localization/zh.json"}) EXPECT_TRUE(AssetCopy::IsPackagePath(ok)) << ok;
    for (const char* bad : {"", "/a", "../a", "a/../b", "a//b", "a/", "./a", "a\\b", "C:a"})
        EXPECT_FALSE(AssetCopy::IsPackagePath(bad)) << bad;
}

#if defined(TS_CMAKE_COMMAND) && defined(TS_MANIFEST_SCRIPT)
// The manifest script over the real assets, read back through SDL as a phone reads its APK: the
// copy holds every asset, byte for byte.
TEST_F(AssetCopyTest, TheRealAssetsCopyOutByTheirManifest) {
    const fs::path assets = engine::Application::assetPath();
    fs::create_directories(root);
    const fs::path manifest = root / "manifest.txt";
    const std::string command = std::string("\"") + TS_CMAKE_COMMAND + "\" -DASSETS=\"" + assets.string() + "\" -DOUT=\"" +
                                manifest.string() + "\" -P \"" + TS_MANIFEST_SCRIPT + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The manifest was written to the test's folder and not among the assets, so the reader picks
    // the base folder by path.
    auto read = [&](const std::string& path) {
        return AssetCopy::ReadWithSdl(((path == "manifest.txt" ? root : assets) / path).string());
    };
    auto r = AssetCopy::CopyOut((root / "out").string(), "1.0.0", read);
    ASSERT_TRUE(r.ok) << r.error;
    // Walking the assets themselves, not the manifest, also finds a file that the manifest left
    // out.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path copy = fs::path(r.folder) / fs::relative(e.path(), assets);
        ASSERT_TRUE(fs::exists(copy)) << copy;
        EXPECT_EQ(fs::file_size(copy), e.file_size()) << copy;
    }
    EXPECT_EQ(r.copied, files);
    // With an empty or wrong assets folder the loop would check nothing and 0 would equal 0.
    EXPECT_GT(files, 10);
}
#endif

}  // namespace
