// Tumblestack on the desktop: command line, window (or headless run), frame loop.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/AudioBridge.h"
#include "app/Gallery.h"
#include "app/MainLoop.h"
#include "app/PlatformBridge.h"
#include "app_ui/AppUiLayer.h"
#include "engine/AppLifecycle.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/render/Display.h"
#include "engine/ui/Font.h"
#include "game_ui/DemoMode.h"
#include "game_ui/WatchMode.h"
#include "platform/TrackHelper.h"
#include "record/GameSetting.h"
#include "server/GxServerManager.h"
#include "services/time/TimeManager.h"

namespace {

const char* kHelp =
    "Usage: tumblestack [options]\n"
    "\n"
    "  --data-dir DIR        where saves live (default $XDG_DATA_HOME/tumblestack or\n"
    "                        ~/.local/share/tumblestack)\n"
    "  --assets DIR          the asset folder (default: the source tree's assets/)\n"
    "  --package DIR         read the assets as a phone reads its package: through SDL's file\n"
    "                        functions, listed by DIR/manifest.txt (the android_assets target's folder)\n"
    "  --seed N              seed of the random source (default: a fresh one per run)\n"
    "  --headless            no window and no audio device\n"
    "  --frames N            run N frames, then quit through the normal quit path\n"
    "  --fixed-dt S          frame delta in seconds instead of the measured one (headless: frames\n"
    "                        then run as fast as they can; without it they are paced in real time)\n"
    "  --screenshot FILE     write the last frame as PNG (headless: SDL's software renderer)\n"
    "  --size WxH            screen size in pixels (headless picture or window), e.g. 1080x2340\n"
    "  --language L          English or Chinese\n"
    "  --platform P          China, Google or Facebook (overrides the settings asset)\n"
    "  --gallery             show the art and UI gallery instead of the game\n"
    "  --autoplay            a greedy player plays the game, game after game\n"
    "  --quit-after-games N  quits once N games have ended and their bests have reached the game\n"
    "                        server (or 30 s after the last game without an answer)\n"
    "  --watch FILE          plays the recorded game in FILE (a run's text or a runGet answer)\n"
    "                        on the game screen instead of the player's game\n"
    "  --no-vsync            do not wait for the display (or, headless, the clock) between frames\n"
    "  --server URL          the game-server endpoint (development and tests)\n"
    "  --no-plugin           run without the (simulated) Android plugin: no adverts, store or device data\n"
    "  --plugin-show WHAT    open a simulated plugin screen at start: video, interstitial, native,\n"
    "                        splash, store, banner or toast (to look at it)\n"
    "  --fps                 show the frame rate in the top-left corner\n"
    "  --popup NAME          open a popup at start (ShopPopup, SettingPopup, RevivalPopup, GameOverPopup, ...)\n"
    "  --hold SLOT:COLUMN    hold the offered piece of SLOT (0-2) over COLUMN (1-9) to look at its landing preview\n"
    "  --text-size P         draw every text at P percent (100, 125 or 150) for this run\n"
    "  --press KEYS          send keys through SDL once the game runs, one every 10 frames from frame 120\n"
    "                        (SDL key names, comma-separated, e.g. 2,Right,Return or Tab,Tab; . waits)\n"
    "  --help                this text\n";

struct Options {
    std::string dataDir, assets, package, screenshot, language, platform, pluginShow, watch;
    std::vector<SDL_Keycode> press;
    bool noPlugin = false;
    bool haveSeed = false;
    std::uint64_t seed = 0;
    bool headless = false, gallery = false, vsync = true, autoplay = false;
    long long frames = -1;
    float fixedDt = 0;
    int width = 0, height = 0;
};

bool ParseInt(const std::string& s, long long& out) {
    try {
        size_t n = 0;
        out = std::stoll(s, &n);
        return n == s.size();
    } catch (...) {
        return false;
    }
}

int Fail(const std::string& msg) {
    std::fprintf(stderr, "tumblestack: %s\n\n%s", msg.c_str(), kHelp);
    return 2;
}

int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 1;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--watch") {
            if (!value(o.watch) || o.watch.empty()) return Fail("--watch needs a file");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return Fail("--data-dir needs a folder");
        } else if (a == "--server") {
            if (!value(v) || v.empty()) return Fail("--server needs a url");
        } else if (a.rfind("--server=", 0) == 0) {
            // handled by the server client below
        } else if (a == "--assets") {
            if (!value(o.assets) || o.assets.empty()) return Fail("--assets needs a folder");
        } else if (a == "--package") {
            if (!value(o.package) || o.package.empty()) return Fail("--package needs a folder");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return Fail("--screenshot needs a file name");
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0) return Fail("--seed needs a whole number of 0 or more");
            o.seed = static_cast<std::uint64_t>(n);
            o.haveSeed = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1) return Fail("--frames needs a whole number of 1 or more");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            char* end = nullptr;
            if (!value(v)) return Fail("--fixed-dt needs seconds");
            const float f = std::strtof(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !(f > 0 && f <= 1)) return Fail("--fixed-dt needs seconds between 0 and 1");
            o.fixedDt = f;
        } else if (a == "--size") {
            if (!value(v)) return Fail("--size needs WxH");
            const auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 ||
                w > 8192 || h > 8192)
                return Fail("--size needs WxH, each from 16 to 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--language") {
            if (!value(o.language) || (o.language != "English" && o.language != "Chinese"))
                return Fail("--language is English or Chinese");
        } else if (a == "--fps") {
            engine::Application::SetLaunchOption("fps", "1");
        } else if (a == "--hold") {
            long long slot = -1, column = 0;
            const bool read = value(v);
            const auto colon = v.find(':');
            if (!read || colon == std::string::npos || !ParseInt(v.substr(0, colon), slot) ||
                !ParseInt(v.substr(colon + 1), column) || slot < 0 || slot > 2 || column < 1 || column > 9)
                return Fail("--hold needs SLOT:COLUMN, a slot 0 to 2 and a column 1 to 9");
            engine::Application::SetLaunchOption("hold", v);
        } else if (a == "--quit-after-games") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1) return Fail("--quit-after-games needs a whole number of 1 or more");
            engine::Application::SetLaunchOption("quit-after-games", v);
        } else if (a == "--popup") {
            if (!value(v) || v.empty()) return Fail("--popup needs a popup name");
            engine::Application::SetLaunchOption("popup", v);
        } else if (a == "--text-size") {
            if (!value(v) || (v != "100" && v != "125" && v != "150")) return Fail("--text-size is 100, 125 or 150");
            engine::Application::SetLaunchOption("text-size", v);
        } else if (a == "--press") {
            if (!value(v) || v.empty()) return Fail("--press needs key names");
            for (size_t at = 0; at <= v.size();) {
                const size_t comma = std::min(v.find(',', at), v.size());
                const std::string name = v.substr(at, comma - at);
                const SDL_Keycode k = name == "." ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
                if (k == SDLK_UNKNOWN && name != ".") return Fail("--press: \"" + name + "\" is no key name SDL knows");
                o.press.push_back(k);
                at = comma + 1;
            }
        } else if (a == "--no-plugin") {
            o.noPlugin = true;
        } else if (a == "--plugin-show") {
            static const char* const kShows[] = {"video", "interstitial", "native", "splash", "store", "banner", "toast"};
            bool known = false;
            if (value(o.pluginShow))
                for (const char* k : kShows) known = known || o.pluginShow == k;
            if (!known) return Fail("--plugin-show is video, interstitial, native, splash, store, banner or toast");
        } else if (a == "--platform") {
            if (!value(o.platform) || (o.platform != "China" && o.platform != "Google" && o.platform != "Facebook"))
                return Fail("--platform is China, Google or Facebook");
        } else {
            return Fail("unknown option " + a);
        }
    }
    return 0;
}

// Asset folder, server, data folder, seed and launch options from the command line; non-zero:
// the exit code of a bad option.
int ApplyOptions(int argc, char** argv, Options& o) {
    if (!o.assets.empty()) engine::Application::SetAssetPath(o.assets);
    if (!o.package.empty()) engine::Assets::Use(engine::Assets::Package(o.package));
#if defined(__ANDROID__)
    // The APK's assets are no files: SDL's file functions read them from the package.
    if (o.assets.empty() && o.package.empty()) engine::Assets::Use(engine::Assets::Package());
#endif
    if (!Gxtech::GxServerManager::ApplyCommandLine(argc, argv)) return 2;
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "tumblestack: cannot use the data folder %s: %s\n", o.dataDir.c_str(), ec.message().c_str());
            return 2;
        }
        engine::Application::SetPersistentDataPath(o.dataDir);
    }
    if (!o.haveSeed) o.seed = std::random_device{}();
    engine::Random::InitState(o.seed);
    engine::Application::SetLaunchOption("seed", std::to_string(o.seed));
    if (!o.language.empty()) engine::Application::SetLaunchOption("language", o.language);
    if (!o.platform.empty()) engine::Application::SetLaunchOption("platform", o.platform);
    if (o.headless) engine::Application::SetLaunchOption("headless", "1");
    // The desktop's "reduce motion" preference is the default of the game's own switch; a
    // headless run has no desktop (and its pictures stay the same on every machine).
    if (!o.headless) engine::Application::AskDeviceMotionPreference();

    return 0;
}

// SDL's events and timers (dummy drivers when headless) and the app-life reports; false when
// SDL does not start.
bool StartSdl(const Options& o) {
    if (o.headless) {
        // No device at all: SDL's dummy drivers, whatever the environment says.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The phone's back key reaches the game (as Escape does on the desktop) instead of closing
    // the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "tumblestack: SDL did not start: %s\n", SDL_GetError());
        return false;
    }
    // Background, foreground, terminating and low-memory reports, handled when they are sent.
    engine::AppLifecycle::Install();

    return true;
}

// The window (or headless picture) and the audio device; false when no display opens.
bool OpenDevices(const Options& o) {
    engine::DisplayOptions d;
    d.headless = o.headless;
    d.picture = !o.screenshot.empty();
    d.width = o.width;
    d.height = o.height;
    d.vsync = o.vsync;
    if (!engine::Display::Open(d)) return false;
    engine::Audio::Init(o.headless);
    app::InstallAudioBridge();
    return true;
}

// The release platform and the language given on the command line.
void ApplyPlatformAndLanguage(const Options& o) {
    if (!o.platform.empty()) {
        // The release platform of the settings asset, overridden for this run.
        GameSetting::Instance()->platform = o.platform == "China"    ? ReleasePlatform::China
                                            : o.platform == "Google" ? ReleasePlatform::Google
                                                                     : ReleasePlatform::Facebook;
    }
    if (!o.language.empty()) {
        engine::Localization::SetCurrentLanguage(o.language);
        // The launch scene picks the language from the platform when it starts (in the second
        // frame); the flag wins over that choice once, after which the settings may change it.
        static int hook = 0;
        static std::string lang;
        lang = o.language;
        hook = engine::World::AddHook(engine::FramePhase::EndFrame, [] {
            if (engine::Time::frameCount() < 2) return;
            engine::Localization::SetCurrentLanguage(lang);
            engine::World::RemoveHook(hook);
        });
    }
}

// Keys sent through SDL's queue, as a keyboard would (to look at what keys do).
void SendKeys(const std::vector<SDL_Keycode>& keys) {
    if (keys.empty()) return;
    static std::vector<SDL_Keycode> queue;
    queue = keys;
    static int hook = 0;
    hook = engine::World::AddHook(engine::FramePhase::EndFrame, [] {
        const long long f = engine::Time::frameCount() - 120;
        if (f < 0 || f % 5 != 0) return;
        const size_t i = static_cast<size_t>(f / 10);
        if (i >= queue.size()) {
            engine::World::RemoveHook(hook);
            return;
        }
        if (queue[i] == SDLK_UNKNOWN) return;  // a pause
        SDL_Event e{};
        e.type = f % 10 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = queue[i];
        e.key.keysym.scancode = SDL_GetScancodeFromKey(queue[i]);
        SDL_PushEvent(&e);
    });
}

// The plugin bridge, then the first scene (or the gallery).
void StartGame(const Options& o) {
    // The plugin: JNI on a phone, the page's host in a browser, the simulator on the desktop.
    app::InstallPlatformBridge({o.noPlugin, o.pluginShow});

    const bool haveGame = engine::SceneManager::sceneCountInBuildSettings() > 0 && !o.gallery;
    if (haveGame) {
        // Start-up hooks that run once before the first scene: the clock from the device (then
        // refreshed from the network) and the analytics listener.
        VektaFramework::TimeManager::Initialize();
        ::TrackHelper::Initialize();
        engine::SceneManager::LoadScene(0);
        if (o.autoplay) DemoMode::Enable();
        if (!o.watch.empty() && !WatchMode::WatchFile(o.watch)) engine::Log::Error("--watch: nothing to watch in " + o.watch);
    } else {
        if (!o.gallery) engine::Log::Info("no game scenes are registered; showing the gallery");
        app::BuildGallery();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every layer's settings types, templates and scenes, lowest layer first.
    AppUiLayer::Register();
    Options o;
    if (int r = Parse(argc, argv, o); r != 0) return r == 1 ? 0 : r;
    if (int r = ApplyOptions(argc, argv, o); r != 0) return r;
    if (!StartSdl(o)) return 1;
    if (!OpenDevices(o)) {
        SDL_Quit();
        return 1;
    }
    ApplyPlatformAndLanguage(o);
    StartGame(o);
    SendKeys(o.press);

    app::LoopOptions loop;
    loop.frames = o.frames;
    loop.fixedDt = o.fixedDt;
    loop.windowed = !o.headless;
    // A window waits for the display; a headless run with a fixed frame delta runs as fast as it
    // can (tests, pictures, simulations); a headless run on the measured clock is a game running
    // in real time and is paced at the target frame rate like a window (it spun a whole core,
    // hundreds of thousands of frames a second, otherwise). --no-vsync lifts the pacing.
    loop.paced = o.vsync && (loop.windowed || o.fixedDt <= 0);
    const std::string screenshot = o.screenshot;
    const bool windowed = loop.windowed;
    static int rc = 0;
    app::RunMainLoop(loop, [screenshot, windowed](long long frames) {
        if (!screenshot.empty() && !engine::Display::SaveScreenshot(screenshot)) rc = 1;
        // The normal quit path: quit notifications (saves), then every object is destroyed.
        engine::AppLifecycle::QuitOnce();
        engine::AppLifecycle::Uninstall();
        engine::World::Reset();
        app::RemoveAudioBridge();
        engine::Display::Close();
        engine::Audio::Shutdown();
        engine::Fonts::Shutdown();
        SDL_Quit();
        engine::Log::Info("tumblestack: quit after " + std::to_string(frames) + " frames" +
                          (windowed ? " (" + std::to_string(engine::Display::presentedFrames()) + " presented)" : std::string()));
    });
    return rc;
}
