// Texts that carry information on the game screen stand out from what lies behind them: a
// contrast of at least 4.5 : 1 (the WCAG measure), taken from the drawn pixels of headless
// pictures (SDL's software renderer, the same bytes on every run). Two pictures differ only in
// the number a label shows; where one shows a glyph in the label's colour the other shows what
// lies behind the label, so the pair gives the text colour and its background pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path Program() { return fs::read_symlink("/proc/self/exe").parent_path() / "tumblestack"; }

int Shell(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgb;
    const Uint8* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// The game screen of a resumed game whose record holds these values, as a headless picture.
Picture Shot(const fs::path& dir, const std::string& name, int score, int bestScore, int diamond,
             const std::string& flags = "--language English") {
    const fs::path data = dir / name;
    fs::create_directories(data);
    nlohmann::json g = {{"tutorialStep", 7},  {"round", 0},      {"score", score},    {"bestScore", bestScore},
                        {"diamond", diamond}, {"colorIndex", 1}, {"refreshTimes", 2}, {"lastStartTime", "2026/12/24 20:00:00"}};
    g["mapBlockList"] = nlohmann::json::array({{{"row", 1}, {"col", 1}, {"blockColor", 0}, {"secondColor", 6}}});
    g["blockGroupList"] = nlohmann::json::array({{{"touchFieldIndex", 0}, {"id", 1}, {"colors", {3}}}});
    std::ofstream(data / "GameData.json") << g.dump();
    const fs::path png = dir / (name + ".png");
    const std::string cmd = Program().string() + " --headless --no-plugin --frames 140 --fixed-dt 0.05 --seed 5 " + flags +
                            " --data-dir " + data.string() + " --size 720x1280 --screenshot " + png.string() +
                            " > /dev/null 2>&1";
    Picture p;
    if (Shell(cmd) != 0) return p;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    p.w = c->w;
    p.h = c->h;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgb[static_cast<size_t>(y) * p.w * 3], static_cast<Uint8*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(p.w) * 3);
    SDL_FreeSurface(c);
    return p;
}

double Luminance(const Uint8* p) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(p[0] / 255.0) + 0.7152 * lin(p[1] / 255.0) + 0.0722 * lin(p[2] / 255.0);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Measure {
    int glyphPixels = 0;
    double contrast = 0;  // the 5th percentile over the glyph pixels (a few edge pixels aside)
};

int Distance(const Uint8* p, const Uint8* q) { return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]); }

// Glyph pixels of `glyphs` (the text colour within a small tolerance) over what `behind` shows at
// the same place, where `behind` has no glyph within 2 pixels (its letters' soft edges aside).
void Collect(const Picture& glyphs, const Picture& behind, int x0, int y0, int x1, int y1, const Uint8 text[3],
             std::vector<double>& ratios) {
    for (int y = std::max(2, y0); y < std::min(glyphs.h - 2, y1); ++y)
        for (int x = std::max(2, x0); x < std::min(glyphs.w - 2, x1); ++x) {
            if (Distance(glyphs.At(x, y), text) > 12) continue;
            bool clear = true;
            for (int dy = -2; dy <= 2 && clear; ++dy)
                for (int dx = -2; dx <= 2 && clear; ++dx) clear = Distance(behind.At(x + dx, y + dy), text) > 150;
            if (clear) ratios.push_back(Contrast(Luminance(glyphs.At(x, y)), Luminance(behind.At(x, y))));
        }
}

Measure TextContrast(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, const Uint8 text[3]) {
    std::vector<double> ratios;
    Collect(a, b, x0, y0, x1, y1, text, ratios);
    Collect(b, a, x0, y0, x1, y1, text, ratios);
    Measure m;
    m.glyphPixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return m;
    std::sort(ratios.begin(), ratios.end());
    m.contrast = ratios[ratios.size() / 20];
    return m;
}

TEST(ContrastTest, ScoreBestScoreAndDiamondsStandOutFromWhatIsBehindThem) {
    ASSERT_TRUE(fs::exists(Program())) << Program();
    const fs::path dir = fs::path(testing::TempDir()) / ("contrast_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The two pictures show different digits in each counter (1 against 8 and so on).
    const Picture a = Shot(dir, "a", 1111, 1111, 11);
    const Picture b = Shot(dir, "b", 8080, 8080, 80);
    ASSERT_GT(a.w, 0);
    ASSERT_EQ(a.w, b.w);
    // Labels by their part of the 720 x 1280 screen (the top band) and their colours.
    struct Label {
        const char* what;
        int x0, y0, x1, y1;
        Uint8 colour[3];
    } labels[] = {
        {"score", 180, 86, 540, 172, {0, 0, 0}},
        {"best score", 60, 20, 250, 80, {0, 0, 0}},
        {"diamonds", 330, 20, 490, 80, {0, 0, 0}},
    };
    // The label colours, read from the game's own look: the most common colour among the pixels
    // that differ between the pictures inside each label's band (a text is one flat colour, what
    // lies behind it is not).
    for (auto& l : labels) {
        std::map<int, int> count;
        for (int y = l.y0; y < l.y1; ++y)
            for (int x = l.x0; x < l.x1; ++x) {
                const Uint8* pa = a.At(x, y);
                const Uint8* pb = b.At(x, y);
                if (Distance(pa, pb) > 30) {
                    ++count[(pa[0] << 16) | (pa[1] << 8) | pa[2]];
                    ++count[(pb[0] << 16) | (pb[1] << 8) | pb[2]];
                }
            }
        ASSERT_FALSE(count.empty()) << l.what << ": the label did not change between the pictures";
        const int c = std::max_element(count.begin(), count.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
        l.colour[0] = static_cast<Uint8>(c >> 16);
        l.colour[1] = static_cast<Uint8>(c >> 8);
        l.colour[2] = static_cast<Uint8>(c);
        const Measure m = TextContrast(a, b, l.x0, l.y0, l.x1, l.y1, l.colour);
        EXPECT_GT(m.glyphPixels, 40) << l.what;
        EXPECT_GE(m.contrast, 4.5) << l.what << " text contrast";
        std::printf("%-11s colour %02x%02x%02x  contrast %.2f : 1 over %d pixels\n", l.what, l.colour[0], l.colour[1],
                    l.colour[2], m.contrast, m.glyphPixels);
    }
    fs::remove_all(dir);
}

// The letters are the pixels of `a` in the text colour that `b` does not share; what lies behind
// them is the ring two pixels out from the letters (past their soft edge): the rim where there is
// one, else the art under the text. The 5th percentile of the contrast over the ring counts.
double RimContrast(const Picture& a, const Picture& b, const Uint8 text[3], int* letterPixels) {
    std::vector<char> letter(static_cast<size_t>(a.w) * a.h, 0);
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (Distance(a.At(x, y), text) <= 3 && Distance(a.At(x, y), b.At(x, y)) > 30) {
                letter[static_cast<size_t>(y) * a.w + x] = 1;
                ++n;
            }
    *letterPixels = n;
    auto near = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int qx = x + dx, qy = y + dy;
                if (qx >= 0 && qy >= 0 && qx < a.w && qy < a.h && letter[static_cast<size_t>(qy) * a.w + qx]) return true;
            }
        return false;
    };
    const double l = Luminance(text);
    std::vector<double> ratios;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            // (Letters that both pictures show at the same place are no ring.)
            if (!near(x, y, 1) && near(x, y, 2) && Distance(a.At(x, y), text) > 60)
                ratios.push_back(Contrast(l, Luminance(a.At(x, y))));
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 20];
}

TEST(ContrastTest, WhiteLettersOnButtonsAndRibbonsHaveADarkRim) {
    // The settings in English and in Chinese: the white texts that change are the title on its
    // ribbon and the labels of the green, orange and blue buttons.
    const fs::path dir = fs::path(testing::TempDir()) / ("contrast_popup_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const Picture en = Shot(dir, "en", 10, 10, 0, "--language English --popup SettingPopup");
    const Picture zh = Shot(dir, "zh", 10, 10, 0, "--language Chinese --popup SettingPopup");
    ASSERT_GT(en.w, 0);
    ASSERT_EQ(en.w, zh.w);
    const Uint8 white[3] = {255, 255, 255};
    for (const auto& [what, a, b] : {std::tuple{"English", &en, &zh}, std::tuple{"Chinese", &zh, &en}}) {
        int n = 0;
        const double c = RimContrast(*a, *b, white, &n);
        EXPECT_GT(n, 300) << what;
        EXPECT_GE(c, 4.5) << what << " button and title texts";
        std::printf("%-8s white texts: contrast %.2f : 1 to what surrounds them, %d pixels\n", what, c, n);
    }
    fs::remove_all(dir);
}

}  // namespace
