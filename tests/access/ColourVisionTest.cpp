// Cells of one game stay apart for players who see colour differently: the face colour of every
// cell sprite, as the game draws it, is passed through the simulations of the three full
// dichromacies (Machado, Oliveira and Fernandes 2009, severity 1), and every two colours of a
// colour set must keep a clear difference in CIELAB. Where a pair cannot (none today), the two
// colours must at least carry different symbols, which the symbol cells are checked for too.
// TS_CVD_TABLE=1 prints the difference of every pair.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/GameField.h"

namespace {

namespace fs = std::filesystem;

fs::path Art() {
    const char* env = std::getenv("TS_ASSET_DIR");
    return (env && *env ? fs::path(env) : fs::path(TS_DEFAULT_ASSET_DIR)) / "art";
}

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The mean linear-RGB colour of the middle of a cell's face: the band between 30% and 45% of
// the height (below the gloss, above the symbol and the side lip) across the middle third.
struct Face {
    Vec3 linear{};
    bool ok = false;
};

Face MeanFace(const std::string& sprite, int y0Percent = 30, int y1Percent = 45) {
    Face f;
    SDL_Surface* s = IMG_Load((Art() / (sprite + ".png")).string().c_str());
    if (!s) return f;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return f;
    int n = 0;
    for (int y = c->h * y0Percent / 100; y < c->h * y1Percent / 100; ++y)
        for (int x = c->w / 3; x < c->w * 2 / 3; ++x) {
            const auto* p = static_cast<const Uint8*>(c->pixels) + y * c->pitch + x * 4;
            for (int k = 0; k < 3; ++k) f.linear[static_cast<size_t>(k)] += ToLinear(p[k] / 255.0);
            ++n;
        }
    SDL_FreeSurface(c);
    if (n == 0) return f;
    for (auto& v : f.linear) v /= n;
    f.ok = true;
    return f;
}

Vec3 Apply(const Mat3& m, const Vec3& v) {
    Vec3 o{};
    for (size_t r = 0; r < 3; ++r) o[r] = std::clamp(m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2], 0.0, 1.0);
    return o;
}

// Linear sRGB to CIELAB (D65).
Vec3 Lab(const Vec3& rgb) {
    const double X = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
    const double Y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double Z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE(const Vec3& a, const Vec3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct Vision {
    const char* name;
    Mat3 m;
};

// Machado et al. 2009, severity 1.0, on linear RGB.
const std::vector<Vision>& Visions() {
    static const std::vector<Vision> k = {
        {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
    };
    return k;
}

const char* const kColour[5] = {"blue", "green", "purple", "red", "yellow"};

// The smallest CIELAB difference (CIE 1976) that two cells of one game must keep under every
// simulation: about twice the difference that reads as "clearly another colour" at a glance.
constexpr double kMinDeltaE = 20.0;

TEST(ColourVisionTest, EveryPairOfAColourSetStaysApartUnderEachSimulation) {
    std::array<Vec3, 5> face{};
    for (size_t c = 0; c < 5; ++c) {
        const Face f = MeanFace(std::string("cell_") + kColour[c]);
        ASSERT_TRUE(f.ok) << kColour[c];
        face[c] = f.linear;
    }
    GameField field;
    ASSERT_EQ(field.colorCombinationList.size(), 7u);
    double worst = 1e9;
    std::string worstPair;
    for (const Vision& v : Visions()) {
        for (size_t s = 0; s < field.colorCombinationList.size(); ++s) {
            const auto& set = field.colorCombinationList[s];
            for (size_t i = 0; i < 3; ++i)
                for (size_t j = i + 1; j < 3; ++j) {
                    const auto a = static_cast<size_t>(set[i]), b = static_cast<size_t>(set[j]);
                    const double d = DeltaE(Lab(Apply(v.m, face[a])), Lab(Apply(v.m, face[b])));
                    const std::string pair = std::string(v.name) + ": " + kColour[a] + " / " + kColour[b];
                    EXPECT_GE(d, kMinDeltaE) << "colour set " << s << ", " << pair;
                    if (std::getenv("TS_CVD_TABLE") && s != 6) std::printf("%-34s %6.1f\n", pair.c_str(), d);
                    if (d < worst) {
                        worst = d;
                        worstPair = pair;
                    }
                }
        }
    }
    std::printf("smallest difference of two colours of a set: %.1f (%s)\n", worst, worstPair.c_str());
}

TEST(ColourVisionTest, SymbolCellsKeepTheirColourAndDifferInShape) {
    // The symbol version of a cell has the same face colour around its symbol, and no two
    // symbols are alike: their silhouettes (where a symbol cell differs from its plain cell)
    // overlap little enough that a good part of each lies outside every other one.
    std::array<std::vector<bool>, 5> masks;
    for (size_t c = 0; c < 5; ++c) {
        const std::string plain = std::string("cell_") + kColour[c];
        const Face a = MeanFace(plain, 8, 16), b = MeanFace(plain + "_symbol", 8, 16);
        ASSERT_TRUE(a.ok && b.ok) << plain;
        EXPECT_LT(DeltaE(Lab(a.linear), Lab(b.linear)), 1.0) << plain << ": the symbol changed the face colour";

        // The symbol's silhouette: where the symbol cell differs clearly from the plain one.
        auto load = [](const std::string& name) {
            SDL_Surface* s = IMG_Load((Art() / (name + ".png")).string().c_str());
            SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (s) SDL_FreeSurface(s);
            return rgba;
        };
        SDL_Surface* sym = load(plain + "_symbol");
        SDL_Surface* base = load(plain);
        ASSERT_TRUE(sym && base && sym->w == base->w && sym->h == base->h) << plain;
        for (int y = 0; y < sym->h; ++y)
            for (int x = 0; x < sym->w; ++x) {
                const auto* p = static_cast<const Uint8*>(sym->pixels) + y * sym->pitch + x * 4;
                const auto* q = static_cast<const Uint8*>(base->pixels) + y * base->pitch + x * 4;
                const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
                masks[c].push_back(d > 150);
            }
        SDL_FreeSurface(sym);
        SDL_FreeSurface(base);
    }
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j) {
            size_t inI = 0, differ = 0;
            for (size_t k = 0; k < masks[i].size(); ++k) {
                inI += masks[i][k];
                differ += masks[i][k] != masks[j][k];
            }
            ASSERT_GT(inI, 400u) << kColour[i] << ": no symbol";
            // At least a fifth of a symbol's area lies outside the other one (a circle and the
            // diamond, the closest pair, keep a quarter).
            EXPECT_GT(differ * 5, inI) << kColour[i] << " and " << kColour[j] << " have look-alike symbols";
        }
}

}  // namespace
