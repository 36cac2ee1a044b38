// The committed sprites (assets/art) and sounds (assets/sound): the files the screens load are all
// there, decode, have the sizes their list gives, and the generators still produce them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A set but empty TS_ASSET_DIR counts as not set, so the folder built in as TS_DEFAULT_ASSET_DIR
// is used. Every path to a committed asset below starts from here, so one variable points the
// whole suite at another asset tree.
fs::path AssetDir() {
    const char* env = std::getenv("TS_ASSET_DIR");
    if (env && *env) return fs::path(env);
    return fs::path(TS_DEFAULT_ASSET_DIR);
}

// Binary mode keeps the bytes exact, which the WAV size check and the byte comparison of
// regenerated sounds depend on. A file that cannot be opened gives an empty string rather than an
// error; ParseWav turns that down as too short and Catalogue gets no JSON object from it.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Sprites the game's screens and board refer to by name.
const std::vector<std::string>& RequiredSprites() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order has no meaning, as the names are only looked up one by one in the set read from
    // sprites.json.
    static const std::vector<std::string> k = {
        "cell_blue",         "cell_green",    "cell_purple",      "cell_red",       "cell_yellow",        "cell_rainbow",
        "cell_rainbow_mask", "cell_shape",    "cell_ghost",       "rainbow_scroll", "marker_blue",        "marker_green",
        "marker_purple",     "marker_red",    "marker_yellow",    "board_frame",    "preview_column",     "offer_slot",
        "game_bg",           "launch",        "launch_bg",        "logo_title",     "btn_green",          "btn_blue",
        "btn_orange",        "btn_grey",      "btn_close",        "popup_panel",    "panel_inset",        "card",
        "progress_bg",       "progress_fill", "progress_glow",    "tip_bg",         "dim_overlay",        "toggle_on",
        "toggle_off",        "slider_track",  "slider_fill",      "slider_handle",  "countdown_ring_bg",  "countdown_ring",
        "icon_refresh",      "icon_rainbow",  "icon_diamond",     "icon_settings",  "icon_rank",          "icon_video",
        "icon_sound",        "icon_music",    "icon_vibration",   "icon_star",      "icon_removeAD",      "icon_hand",
        "particle_circle",   "particle_star", "particle_sparkle", "trail",          "shard_blue",         "shard_rainbow",
        "word_good",         "word_great",    "word_perfect",     "word_amazing",   "word_new_record",    "grade_d",
        "grade_c",           "grade_b",       "grade_a",          "grade_s",        "word_new_record_cn", "speech_bubble",
        "title_ribbon",      "medal_1",       "medal_2",          "medal_3",        "click_ripple",       "divider",
        "board_glow",
    };
    return k;
}

// Every sound key the game plays, and the music.
std::vector<std::string> RequiredSounds() {
    std::vector<std::string> k = {"catch_block", "putdown_block", "crush_colour",    "time_down",
                                  "revive",      "prop_refresh",  "prop_colour_use", "prop_colour_full",
                                  "num_appear",  "num_add_long",  "new_record"};
    // The numbered keys start at different values: crush01 to crush06, but grade_0 to grade_4.
    for (int i = 1; i <= 6; ++i) k.push_back("crush0" + std::to_string(i));
    for (int i = 0; i <= 4; ++i) k.push_back("grade_" + std::to_string(i));
    for (const char* g : {"good", "great", "perfect", "amazing"}) k.push_back(std::string("encourage_") + g);
    return k;
}
// Kept out of RequiredSounds because the music has its own length rule and loop test, and is not
// regenerated.
const char* const kMusic = "music_main";

nlohmann::json Catalogue() {
    const std::string text = ReadAll(AssetDir() / "art" / "sprites.json");
    // With exceptions turned off, bad or empty text gives a discarded value instead of throwing.
    // Callers must check is_object() before they use the result.
    return nlohmann::json::parse(text, nullptr, false);
}

struct Image {
    int w = 0, h = 0;
    // Four bytes per pixel with no padding between rows: pixel (x, y) starts at (y * w + x) * 4
    // and its alpha is the fourth byte.
    std::vector<uint8_t> rgba;  // straight alpha, row-major
};

bool LoadPng(const fs::path& p, Image& out) {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (!s) return false;
    // Whatever the PNG's own format, such as a palette or no alpha, the pixels become bytes in the
    // order R, G, B, A, so the tests can index channels directly.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.w = c->w;
    out.h = c->h;
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    // Copied row by row because a surface's pitch may be larger than w * 4; one block copy would
    // then bring padding in and shift the later rows.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * c->w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return true;
}

struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> pcm;
};

// A strict reader of the plain PCM files we write; false for anything else.
bool ParseWav(const std::string& b, Wav& w) {
    // Both readers put little-endian values together byte by byte. The step through uint8_t
    // matters where char is signed: a byte of 0x80 would otherwise spread its sign into the higher
    // bits. Neither checks bounds, so callers make sure the bytes exist first.
    auto u32 = [&](size_t o) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[o])) | static_cast<uint32_t>(static_cast<uint8_t>(b[o + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[o + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) { return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | static_cast<uint8_t>(b[o + 1]) << 8); };
    // 44 bytes is the smallest complete file: 12 for the RIFF header, 8 + 16 for the fmt chunk and
    // 8 for the data chunk's header.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    // The RIFF size leaves out its own first 8 bytes, so a 100-byte file must store 92. This
    // rejects both a cut-off file and one with extra bytes at the end.
    if (u32(4) + 8 != b.size()) return false;
    size_t o = 12;
    bool haveFmt = false;
    while (o + 8 <= b.size()) {
        const std::string id = b.substr(o, 4);
        const uint32_t len = u32(o + 4);
        if (o + 8 + len > b.size()) return false;
        if (id == "fmt ") {
            // Format tag 1 is plain PCM, whose fields fill 16 bytes; the length is tested first so
            // that the reads below stay inside the chunk.
            if (len < 16 || u16(o + 8) != 1) return false;
            w.channels = u16(o + 10);
            w.rate = static_cast<int>(u32(o + 12));
            w.bits = u16(o + 22);
            haveFmt = true;
        } else if (id == "data") {
            // The format must already be known, since the samples are read as 16-bit values; an
            // odd length would end in half a sample.
            if (!haveFmt || w.bits != 16 || len % 2) return false;
            w.pcm.resize(len / 2);
            std::memcpy(w.pcm.data(), b.data() + o + 8, len);
            return true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in len: a chunk of 5
        // bytes moves on by 8 + 5 + 1 = 14. Unknown chunks are skipped this way.
        o += 8 + len + (len & 1);
    }
    return false;
}

// Loudness of the samples in [from, to) as a share of full scale: samples that are all 16384 or
// -16384 give 0.5. An empty range gives 0 instead of dividing by zero.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0;
}

class AssetsTest : public ::testing::Test {
protected:
    // No SDL subsystem is started, because the tests only decode files and need neither a display
    // nor a sound device.
    static void SetUpTestSuite() { SDL_Init(0); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

}  // namespace

TEST_F(AssetsTest, EverySpriteOfTheListDecodesAtItsListedSize) {
    const nlohmann::json cat = Catalogue();
    ASSERT_TRUE(cat.is_object()) << "assets/art/sprites.json is missing or not JSON";
    const std::string readme = ReadAll(AssetDir() / "art" / "README.md");
    // Collected while the list is walked, then used in both directions: each required name must be
    // in it, and so must each PNG in the folder.
    std::set<std::string> listed;
    for (const auto& s : cat.at("sprites")) {
        const std::string name = s.at("name");
        listed.insert(name);
        SCOPED_TRACE(name);
        Image img;
        ASSERT_TRUE(LoadPng(AssetDir() / "art" / s.at("file").get<std::string>(), img)) << IMG_GetError();
        EXPECT_EQ(img.w, s.at("width").get<int>());
        EXPECT_EQ(img.h, s.at("height").get<int>());
        // Something is drawn, and a 9-slice border leaves a stretchable middle.
        size_t covered = 0;
        // Starts at byte 3 and steps by 4, so only alpha is looked at; a fully transparent image
        // counts 0.
        for (size_t i = 3; i < img.rgba.size(); i += 4) covered += img.rgba[i] > 0;
        EXPECT_GT(covered, 0u);
        if (s.contains("border")) {
            const auto& b = s.at("border");
            // Strictly less: on a sprite 40 wide, borders of 20 and 20 would leave no column to
            // stretch.
            EXPECT_LT(b.at("left").get<int>() + b.at("right").get<int>(), img.w);
            EXPECT_LT(b.at("top").get<int>() + b.at("bottom").get<int>(), img.h);
        }
        // The backticks make it a whole-name match, so an entry for `cell_rainbow_mask` does not
        // pass for `cell_rainbow`.
        EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << "not in assets/art/README.md";
    }
    for (const auto& name : RequiredSprites()) EXPECT_TRUE(listed.count(name)) << "missing sprite " << name;
    // No stray images that the list does not know.
    for (const auto& e : fs::directory_iterator(AssetDir() / "art")) {
        if (e.path().extension() == ".png") {
            EXPECT_TRUE(listed.count(e.path().stem().string())) << e.path();
        }
    }
}

TEST_F(AssetsTest, CellsShowTheirOwnColour) {
    // The five cells must read as five different colours at a glance: compare the mean colour of
    // the middle of each face.
    const char* names[5] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow"};
    // Dominant channel expected: blue, green, blue+red, red, red+green.
    std::vector<std::array<double, 3>> means;
    for (const char* n : names) {
        Image img;
        ASSERT_TRUE(LoadPng(AssetDir() / "art" / (std::string(n) + ".png"), img)) << n;
        std::array<double, 3> m{0, 0, 0};
        int count = 0;
        // The middle fifth of the rows and middle third of the columns, away from rims and
        // transparent corners. A 100 by 100 cell gives rows 40 to 59 and columns 33 to 65.
        for (int y = img.h * 2 / 5; y < img.h * 3 / 5; ++y)
            for (int x = img.w / 3; x < img.w * 2 / 3; ++x) {
                const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
                EXPECT_EQ(p[3], 255) << n << " face is not opaque";
                for (int k = 0; k < 3; ++k) m[static_cast<size_t>(k)] += p[k];
                ++count;
            }
        for (auto& v : m) v /= count;
        means.push_back(m);
    }
    // The first index follows the order of names and the second is the channel: 0 red, 1 green, 2
    // blue.
    EXPECT_GT(means[0][2], means[0][0] + 60);  // blue
    EXPECT_GT(means[1][1], means[1][0] + 60);  // green
    EXPECT_GT(means[2][2], means[2][1] + 60);  // purple: blue and red over green
    EXPECT_GT(means[2][0], means[2][1] + 40);
    EXPECT_GT(means[3][0], means[3][1] + 60);  // red
    EXPECT_GT(means[4][1], means[4][2] + 60);  // yellow: red and green over blue
    EXPECT_GT(means[4][0], means[4][2] + 60);
    // The channel checks alone do not keep the colours apart: a mean of (180, 60, 170) passes both
    // the purple and the red ones. So each pair must also differ by more than 90, summed over the
    // three channels.
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j) {
            const double d = std::fabs(means[i][0] - means[j][0]) + std::fabs(means[i][1] - means[j][1]) +
                             std::fabs(means[i][2] - means[j][2]);
            EXPECT_GT(d, 90) << names[i] << " vs " << names[j];
        }
}

TEST_F(AssetsTest, RainbowStripTilesWithoutASeam) {
    // The scrolling rainbow repeats horizontally: its last column must run into its first.
    Image img;
    ASSERT_TRUE(LoadPng(AssetDir() / "art" / "rainbow_scroll.png", img));
    int worstSeam = 0, worstInside = 0;
    for (int y = 0; y < img.h; ++y) {
        auto px = [&](int x, int k) { return static_cast<int>(img.rgba[(static_cast<size_t>(y) * img.w + x) * 4 + k]); };
        for (int k = 0; k < 3; ++k) {
            worstSeam = std::max(worstSeam, std::abs(px(img.w - 1, k) - px(0, k)));
            for (int x = 1; x < img.w; ++x) worstInside = std::max(worstInside, std::abs(px(x, k) - px(x - 1, k)));
        }
    }
    // The limit comes from the image itself: if neighbouring columns differ by at most 8 in a
    // channel, the wrap from last to first may differ by 10.
    EXPECT_LE(worstSeam, worstInside + 2);
}

TEST_F(AssetsTest, EverySoundKeyIsADistinctValidWav) {
    std::vector<std::string> keys = RequiredSounds();
    keys.push_back(kMusic);
    std::map<std::string, std::string> seen;  // pcm bytes -> key
    const std::string readme = ReadAll(AssetDir() / "sound" / "README.md");
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        const fs::path p = AssetDir() / "sound" / (key + ".wav");
        const std::string bytes = ReadAll(p);
        Wav w;
        ASSERT_TRUE(ParseWav(bytes, w)) << p << " is not a PCM WAV";
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.channels, 1);
        // SDL reads it as well (the mixer loads through it).
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(p.string().c_str(), &format, &buf, &len), nullptr) << SDL_GetError();
        SDL_FreeWAV(buf);
        // SDL reports bytes and pcm holds 16-bit samples, so equality shows that both readers
        // found the same amount of sound.
        EXPECT_EQ(len, w.pcm.size() * 2);

        const double seconds = static_cast<double>(w.pcm.size()) / w.rate;
        if (key == kMusic) {
            EXPECT_GE(seconds, 15.0);
        } else {
            EXPECT_GT(seconds, 0.05);
            EXPECT_LE(seconds, 2.5) << "effects are short";
        }
        // Audible, but not clipped.
        int peak = 0;
        // Widened to int first, since 16 bits cannot hold +32768. A sample of -32768 thus gives a
        // peak of 32768 and fails the clipping check below.
        for (int16_t v : w.pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32768 / 4);
        EXPECT_LT(peak, 32767);
        // The peak alone would let a single click through: one sample of 20000 in a second of
        // silence has an RMS of only about 0.004.
        EXPECT_GT(Rms(w.pcm, 0, w.pcm.size()), 0.02);
        const std::string pcm(reinterpret_cast<const char*>(w.pcm.data()), w.pcm.size() * 2);
        // emplace keeps an entry that is already there, so on a duplicate the iterator names the
        // earlier key with the same samples.
        const auto [it, fresh] = seen.emplace(pcm, key);
        EXPECT_TRUE(fresh) << "same sound as " << it->second;
        EXPECT_NE(readme.find("`" + key + "`"), std::string::npos) << "not in assets/sound/README.md";
    }
}

TEST_F(AssetsTest, MusicLoopsWithoutAGapOrClick) {
    Wav w;
    ASSERT_TRUE(ParseWav(ReadAll(AssetDir() / "sound" / (std::string(kMusic) + ".wav")), w));
    ASSERT_GT(w.pcm.size(), 22050u);
    // A tenth of a second: 2205 samples at 22050 Hz.
    const size_t n = w.pcm.size(), edge = static_cast<size_t>(w.rate / 10);
    const double whole = Rms(w.pcm, 0, n);
    // A loop that fades in or out would dip at every repeat.
    EXPECT_GT(Rms(w.pcm, 0, edge), whole * 0.3);
    EXPECT_GT(Rms(w.pcm, n - edge, n), whole * 0.3);
    // The step from the last sample to the first is no bigger than the steps inside the music.
    std::vector<int> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(w.pcm[i] - w.pcm[i - 1]));
    // Puts the 99.9th percentile step in its sorted place without sorting the rest. Using it
    // instead of the largest step keeps a few sharp attacks in the music from excusing a click at
    // the loop point.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    const int p999 = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(w.pcm[0] - w.pcm[n - 1]), p999);
}

TEST_F(AssetsTest, GeneratorsReproduceTheCommittedFiles) {
    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path tmp = fs::temp_directory_path() / ("ts_assets_regen_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    // Every effect (the long music is left out to keep this quick), and sprites of every kind of
    // drawing: candy bodies, the rainbow, gems, stickers, text and soft effects.
    std::string effects;
    // Joins the keys with commas and no leading one, the form handed to --only.
    for (const auto& k : RequiredSounds()) effects += (effects.empty() ? "" : ",") + k;
    const std::string sprites =
        "cell_red,cell_rainbow_3,cell_ghost,marker_green,rainbow_scroll,btn_green,btn_close,icon_refresh,"
        "icon_diamond,icon_settings,progress_fill,particle_star,word_great,grade_s";
    const std::string snd =
        std::string(TS_SOUNDGEN_EXE) + " --out " + (tmp / "sound").string() + " --only " + effects + " > /dev/null";
    const std::string art =
        std::string(TS_ARTGEN_EXE) + " --out " + (tmp / "art").string() + " --only " + sprites + " > /dev/null";
    ASSERT_EQ(std::system(snd.c_str()), 0) << snd;
    ASSERT_EQ(std::system(art.c_str()), 0) << art;
    // Sounds can be compared byte for byte, as uncompressed WAV data has no encoder library whose
    // output might vary.
    for (const auto& k : RequiredSounds()) {
        EXPECT_EQ(ReadAll(tmp / "sound" / (k + ".wav")), ReadAll(AssetDir() / "sound" / (k + ".wav")))
            << k << ".wav differs from what tools/soundgen makes; regenerate assets/sound";
    }
    // Splits the same string the generator was given, so the sprites drawn and the sprites
    // compared cannot drift apart.
    std::stringstream list(sprites);
    std::string name;
    while (std::getline(list, name, ',')) {
        // Compare pixels, not PNG bytes, so a different zlib cannot fail the test.
        Image made, committed;
        ASSERT_TRUE(LoadPng(tmp / "art" / (name + ".png"), made)) << name;
        ASSERT_TRUE(LoadPng(AssetDir() / "art" / (name + ".png"), committed)) << name;
        // The sizes need their own check: a 2 by 8 and a 4 by 4 image hold equally many bytes and,
        // in a single colour, would compare equal.
        EXPECT_EQ(made.w, committed.w) << name;
        EXPECT_EQ(made.h, committed.h) << name;
        EXPECT_TRUE(made.rgba == committed.rgba) << name << ".png differs from what tools/artgen draws; regenerate assets/art";
    }
    fs::remove_all(tmp);
}
