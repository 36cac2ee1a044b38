/*
 * Holds the app's identity, paths, language, launch options and device id in one process-wide
 * record that the getters and setters here share. The data path, asset path and device id are
 * worked out on first use and then kept, so a setter called earlier wins over the environment. The
 * device id lives in a file under the data path, which is why changing that path also drops the
 * kept id. Quit only passes the request on to World.
 */
#include "engine/Application.h"

#include <map>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#if defined(__ANDROID__)
#include <SDL_system.h>
#endif

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Storage.h"
#include "engine/World.h"

namespace engine {
namespace {

// The platform this build runs on.
constexpr RuntimePlatform kBuildPlatform =
#if defined(__ANDROID__)
    RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    RuntimePlatform::WebGLPlayer;
#else
    RuntimePlatform::LinuxPlayer;
#endif

struct AppState {
    RuntimePlatform platform = kBuildPlatform;
    std::string identifier = "com.vekta.tumblestack";
    std::string version = "1.0.0";
    std::string productName = "Tumblestack";
    int targetFrameRate = 60;
    std::string dataPath;
    std::string assetPath;
    bool languageSet = false;
    SystemLanguage language = SystemLanguage::English;
    std::vector<std::string> urls;
    std::string deviceId;
    std::map<std::string, std::string> launchOptions;
};

// Built on the first call, so code that runs during static initialisation can already use it.
AppState& TheAppState() {
    static AppState s;
    return s;
}

// An empty variable counts as unset. With XDG_DATA_HOME=/srv/data the result is
// /srv/data/tumblestack; with neither variable set, the folder is relative to the working
// directory.
std::string DefaultDataPath() {
#if defined(__ANDROID__)
    // The app's private internal storage (kept until the app is uninstalled or its data cleared).
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tumblestack";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tumblestack";
    return "./tumblestack-data";
}

}  // namespace

RuntimePlatform Application::platform() { return TheAppState().platform; }
void Application::SetPlatform(RuntimePlatform p) { TheAppState().platform = p; }
bool Application::isMobilePlatform() {
    return TheAppState().platform == RuntimePlatform::Android || TheAppState().platform == RuntimePlatform::IPhonePlayer;
}
const std::string& Application::identifier() { return TheAppState().identifier; }
const std::string& Application::version() { return TheAppState().version; }
const std::string& Application::productName() { return TheAppState().productName; }
void Application::SetIdentifier(std::string id) { TheAppState().identifier = std::move(id); }
void Application::SetVersion(std::string v) { TheAppState().version = std::move(v); }
int Application::targetFrameRate() { return TheAppState().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { TheAppState().targetFrameRate = fps; }

// An empty path means "not resolved yet", so setting an empty one brings the default back on the
// next call. The reference is to the shared string and shows later changes.
const std::string& Application::persistentDataPath() {
    if (TheAppState().dataPath.empty()) TheAppState().dataPath = DefaultDataPath();
    return TheAppState().dataPath;
}
void Application::SetPersistentDataPath(std::string dir) {
    TheAppState().dataPath = std::move(dir);
    // The kept id belongs to the old folder; clearing it makes the next request read or create the
    // one in the new folder.
    TheAppState().deviceId.clear();
}

const std::string& Application::assetPath() {
    if (TheAppState().assetPath.empty()) {
        // The else of this if sits in whichever preprocessor branch is compiled, so no statement
        // may come between them.
        if (const char* env = std::getenv("TS_ASSET_DIR"); env && *env) TheAppState().assetPath = env;
#ifdef TS_DEFAULT_ASSET_DIR
        else
            TheAppState().assetPath = TS_DEFAULT_ASSET_DIR;
#else
        else
            TheAppState().assetPath = "assets";
#endif
    }
    return TheAppState().assetPath;
}
void Application::SetAssetPath(std::string dir) { TheAppState().assetPath = std::move(dir); }

SystemLanguage Application::systemLanguage() {
    if (TheAppState().languageSet) return TheAppState().language;
    const char* lang = std::getenv("LC_ALL");
    // LC_ALL wins when it is not empty: LC_ALL=en_US with LANG=zh_CN gives English. Only the
    // leading "zh" is compared, and other languages fall back to English.
    if (!lang || !*lang) lang = std::getenv("LANG");
    if (lang && std::string(lang).rfind("zh", 0) == 0) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::English;
}
void Application::SetSystemLanguage(SystemLanguage l) {
    TheAppState().languageSet = true;
    TheAppState().language = l;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("open page: " + url);
    TheAppState().urls.push_back(url);
}
const std::vector<std::string>& Application::openedUrls() { return TheAppState().urls; }

std::string Application::launchOption(const std::string& name) {
    // Looked up with find, since operator[] would add an empty entry for each name asked about.
    auto it = TheAppState().launchOptions.find(name);
    return it == TheAppState().launchOptions.end() ? std::string() : it->second;
}
void Application::SetLaunchOption(const std::string& name, std::string value) {
    TheAppState().launchOptions[name] = std::move(value);
}

void Application::Quit() { World::RequestQuit(); }

std::string Application::deviceUniqueIdentifier() {
    if (!TheAppState().deviceId.empty()) return TheAppState().deviceId;
    namespace fs = std::filesystem;
    const fs::path file = fs::path(persistentDataPath()) / "device-id";
    std::string id;
    std::string error;
    // A valid file is 33 bytes, 32 digits and a newline, so the limit of 64 is ample. No text
    // together with an empty error is taken as a first start, and skips the move below.
    auto text = Storage::ReadFile(file.string(), 64, &error);
    if (text) {
        // Without a newline, find gives npos and the whole text is checked. The text "abc" fails
        // on its length and is moved aside.
        id = text->substr(0, text->find('\n'));
        if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) {
            TheAppState().deviceId = id;
            return id;
        }
    }
    if (text || !error.empty()) {
        // Not an id this program wrote: kept aside (never silently replaced), a new one is made.
        const std::string aside = Storage::MoveAside(file.string());
        Log::Error("device id: " + file.string() + " " + (text ? "does not hold a device id" : error) + "; " +
                   (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside) + "; a new id is made");
    }
    // A fresh random id (not derived from any hardware number).
    static const char* hex = "0123456789abcdef";
    std::random_device rd;
    id.clear();
    // Each digit carries 4 random bits, 128 in all, in the same lowercase form the check above
    // accepts.
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!Storage::WriteFileAtomic(file.string(), id + "\n")) Log::Warning("could not keep the device id in " + file.string());
    // Kept even when the write failed, so later calls in this run return the same id as long as
    // the data path is not changed.
    TheAppState().deviceId = id;
    return id;
}

std::string Application::deviceModel() { return "Linux desktop"; }

}  // namespace engine
