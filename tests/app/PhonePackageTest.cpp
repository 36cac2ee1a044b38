// A phone's package on the desktop: the packaging script makes the asset folder an APK ships
// (assets, fonts, manifest), and the game started on it, reading it as a phone reads its package
// (SDL's file functions, the manifest's list), draws its texts, Chinese ones included, with the
// shipped fonts and no others.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Assets.h"
#include "engine/ui/FontFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PackagedFontsTest, OnlyARegularFileOfTheRightNameIsAShippedFont) {
    const TempFolder dir("tumblestack-package");
    ASSERT_FALSE(dir.path().empty());
    auto previous = engine::Assets::Current();
    engine::Assets::Use(engine::Assets::Folder(dir.str()));
    EXPECT_TRUE(engine::PackagedFont(false).file.empty());
    fs::create_directories(dir.path() / "fonts" / "cjk.ttf");  // a folder of that name is not a font
    dir.Write("fonts/latin.ttf", "font");
    const engine::FontSource latin = engine::PackagedFont(false);
    EXPECT_EQ(latin.file, "fonts/latin.ttf");
    EXPECT_TRUE(latin.asset);
    EXPECT_EQ(latin.face, 0);
    EXPECT_TRUE(engine::PackagedFont(true).file.empty());
    engine::Assets::Use(previous);
}

#ifdef TS_ANDROID_ASSETS_COMMAND
TEST(PhonePackageTest, ThePackageReadAsAPhoneReadsItDrawsChineseWithItsOwnFonts) {
    const TempFolder dir("tumblestack-package");
    ASSERT_FALSE(dir.path().empty());
    const fs::path package = dir.path() / "apk-assets";
    const std::string make =
        std::string(TS_ANDROID_ASSETS_COMMAND)
            .insert(std::string(TS_ANDROID_ASSETS_COMMAND).find(" -P "), " -DOUT=\"" + package.string() + "\"");
    ASSERT_EQ(std::system((make + " > \"" + (dir.path() / "make.txt").string() + "\" 2>&1").c_str()), 0)
        << FileText(dir.path() / "make.txt");

    // The manifest lists the fonts with the assets.
    const std::string manifest = FileText(package / "manifest.txt");
    EXPECT_NE(manifest.find("fonts/latin.ttf\t"), std::string::npos);
    EXPECT_NE(manifest.find("fonts/cjk.ttf\t"), std::string::npos);
    EXPECT_NE(manifest.find("Localization/"), std::string::npos);
    // Cut down to the game's characters: far smaller than the system's Chinese font.
    EXPECT_LT(fs::file_size(package / "fonts/cjk.ttf"), std::uintmax_t{1} << 20);
    // Yet every character the game draws is kept, those its sources spell as escapes too (the
    // tutorial's arrow buttons, a close cross, a UTF-8 byte string).
    ASSERT_EQ(TTF_Init(), 0);
    const struct {
        const char* font;
        Uint32 ch;
    } kept[] = {{"latin.ttf", 0x25B6}, {"latin.ttf", 0x25C0}, {"latin.ttf", 0x25BC}, {"latin.ttf", 0x2716},
                {"latin.ttf", 'W'},    {"cjk.ttf", 0x4FDD},   {"cjk.ttf", 0x73A9}};
    for (const auto& k : kept) {
        TTF_Font* font = TTF_OpenFont((package / "fonts" / k.font).c_str(), 20);
        ASSERT_NE(font, nullptr) << k.font << ": " << TTF_GetError();
        EXPECT_NE(TTF_GlyphIsProvided32(font, k.ch), 0) << k.font << " lacks U+" << std::hex << k.ch;
        TTF_CloseFont(font);
    }
    TTF_Quit();

    const fs::path log = dir.path() / "log.txt", shot = dir.path() / "shot.png";
    const std::string run = std::string("\"") + TS_GAME_EXE + "\" --headless --no-plugin --seed 3 --frames 300 --fixed-dt 0.05" +
                            " --language Chinese --package \"" + package.string() + "\" --assets \"" +
                            (dir.path() / "none").string() + "\" --data-dir \"" + (dir.path() / "data").string() +
                            "\" --screenshot \"" + shot.string() + "\" > \"" + log.string() + "\" 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << FileText(log);
    const std::string out = FileText(log);
    const std::string fonts = (package / "fonts").string();
    EXPECT_NE(out.find("Chinese texts use " + fonts + "/cjk.ttf"), std::string::npos) << out;
    EXPECT_EQ(out.find("found no font"), std::string::npos) << out;
    // Every asset was found in the package (no picture, sound, table or setting went missing).
    for (const char* missing : {"cannot read", "no picture", "no sound file", "cannot load", "is missing"})
        EXPECT_EQ(out.find(missing), std::string::npos) << missing << "\n" << out;
    EXPECT_GT(fs::file_size(shot), 1000u);
}
#endif

}  // namespace
