// The program itself: a headless picture of the gallery, and a real window under Xvfb.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Program() {
    // The tests and the program share the build's bin folder.
    return fs::read_symlink("/proc/self/exe").parent_path() / "tumblestack";
}

fs::path Scratch(const std::string& name) {
    fs::path p = fs::path(testing::TempDir()) / ("app_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

int Shell(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Rgb {
    int r, g, b;
};

// How many pixels lie within `tol` of `c` in every channel.
int CountNear(SDL_Surface* s, Rgb c, int tol) {
    int n = 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    auto* px = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = px + y * rgba->pitch + x * 4;
            if (std::abs(p[0] - c.r) <= tol && std::abs(p[1] - c.g) <= tol && std::abs(p[2] - c.b) <= tol) ++n;
        }
    SDL_FreeSurface(rgba);
    return n;
}

TEST(AppTest, HeadlessGalleryPictureHasTheArtAndIsStable) {
    ASSERT_TRUE(fs::exists(Program())) << Program();
    const fs::path dir = Scratch("gallery");
    const std::string base = Program().string() + " --headless --gallery --frames 3 --fixed-dt 0.0166667 --seed 7 --data-dir " +
                             (dir / "data").string() + " --size 1080x1920 --screenshot ";
    ASSERT_EQ(Shell(base + (dir / "a.png").string() + " > /dev/null 2>&1"), 0);
    ASSERT_EQ(Shell(base + (dir / "b.png").string() + " > /dev/null 2>&1"), 0);
    EXPECT_EQ(Slurp(dir / "a.png"), Slurp(dir / "b.png"));  // the software renderer is byte-stable

    SDL_Surface* s = IMG_Load((dir / "a.png").string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    // Colours of the art that the gallery shows in large areas: the green and orange buttons,
    // the pink title ribbon; and white text. Each must cover a good patch, not a stray pixel.
    struct Expect {
        const char* what;
        Rgb colour;
        int tolerance, minPixels;
    } expect[] = {
        {"green button", {88, 196, 60}, 40, 4000},
        {"orange button", {250, 150, 40}, 40, 4000},
        {"pink ribbon", {240, 90, 140}, 45, 2000},
        {"white", {255, 255, 255}, 8, 2000},
    };
    for (auto& e : expect) EXPECT_GE(CountNear(s, e.colour, e.tolerance), e.minPixels) << e.what;
    SDL_FreeSurface(s);

    // Another size gives a picture of that size.
    ASSERT_EQ(Shell(Program().string() + " --headless --gallery --frames 2 --size 1536x2048 --data-dir " +
                    (dir / "data").string() + " --screenshot " + (dir / "tablet.png").string() + " > /dev/null 2>&1"),
              0);
    SDL_Surface* t = IMG_Load((dir / "tablet.png").string().c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->w, 1536);
    EXPECT_EQ(t->h, 2048);
    SDL_FreeSurface(t);
    fs::remove_all(dir);
}

TEST(AppTest, BadFlagsAreRefusedWithTheHelp) {
    ASSERT_TRUE(fs::exists(Program()));
    const std::string p = Program().string();
    EXPECT_EQ(Shell(p + " --help > /dev/null 2>&1"), 0);
    for (const char* bad :
         {"--frames 0", "--frames x", "--language Klingon", "--platform Moon", "--fixed-dt -1", "--size 10", "--bogus"})
        EXPECT_EQ(Shell(p + " --headless " + bad + " > /dev/null 2>&1"), 2) << bad;
}

TEST(AppTest, GameStartsInARealWindowAndQuitsCleanly) {
    if (Shell("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_TRUE(fs::exists(Program()));
    const fs::path dir = Scratch("window");
    // The test environment asks SDL for its dummy video driver; the window needs the real one. The
    // X and GL drivers a real window loads keep allocations the leak checker cannot attribute, so
    // leak checking is off for this one program (the headless runs keep it).
    const std::string cmd =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1080x1920x24' " +
        Program().string() + " --frames 90 --fixed-dt 0.0166667 --seed 3 --data-dir " + (dir / "data").string() +
        " --screenshot " + (dir / "window.png").string() + " > " + (dir / "log.txt").string() + " 2>&1";
    const int rc = Shell(cmd);
    const std::string log = Slurp(dir / "log.txt");
    EXPECT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("quit after 90 frames"), std::string::npos) << log;
    SDL_Surface* s = IMG_Load((dir / "window.png").string().c_str());
    ASSERT_NE(s, nullptr) << log;
    EXPECT_GT(s->w, 100);
    EXPECT_GT(s->h, s->w);  // portrait
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

}  // namespace
