/*
 * Plays the part of the plugin's Java side where there is none. Bridge calls arrive in CallStatic
 * or CallActivity, which choose the action by class, method name and JNI signature and change
 * screen_, the state PluginOverlay draws. Tick moves the timers once a frame and the Press methods
 * apply the player's answers; what the game must hear goes back through Report as a queued
 * message. An advert and the store share one sheet, so they are not open together. Device data
 * lives in data_ and is written to a JSON file by setData, while analytics calls are appended to a
 * log.
 */
#include "platform/desktop/PluginSimulator.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/PlatformText.h"

namespace VektaFramework {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Compared with the output of Dotted, so these must be in dotted form. kTrackClass has to equal
// TrackHelper::kAndroidClass in TrackManager.h, or analytics calls end in NoClassDefFoundError.
constexpr const char* kAdClass = "com.vekta.plugin.mgr.AdManager";
constexpr const char* kPlatformClass = "com.vekta.plugin.mgr.PlatformManager";
constexpr const char* kTrackClass = "com.vekta.plugin.mgr.TrackManager";

// JNI spells classes with slashes; com/vekta/plugin/mgr/AdManager becomes
// com.vekta.plugin.mgr.AdManager, so both spellings reach the same handler.
std::string Dotted(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

// As in a JNI lookup, a known name with the wrong argument or return types fails just like an
// unknown name.
[[noreturn]] void NoSuchMethod(const std::string& cls, const std::string& method, const std::string& sig) {
    throw engine::JavaException("java.lang.NoSuchMethodError", cls + "." + method + sig);
}

// Handlers compare the signature before calling this, so the argument is known to be a string;
// std::get throws for any other type. The reference points into args and must not outlive them.
const std::string& Text(const engine::JavaArgs& args, size_t i) { return std::get<std::string>(args.at(i)); }

// Writes `text` to `path` through the store's atomic write (a crash leaves the old file; a link
// under the name is replaced, never written through).
bool WriteAtomically(const fs::path& path, const std::string& text) {
    // The error code is not looked at: without the folder the write itself fails, and that result
    // is returned.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return engine::Storage::WriteFileAtomic(path.string(), text);
}

// The text of a regular file of the data folder (links, FIFOs and oversized files are refused
// and reported; a missing file is simply not there).
std::string ReadFile(const fs::path& path, bool& ok) {
    std::string error;
    auto text = engine::Storage::ReadFile(path.string(), engine::kMaxRecordJsonBytes, &error);
    // ok is needed because an empty file and an absent one both return an empty string.
    ok = text.has_value();
    if (!ok && !error.empty()) engine::Log::Error("plugin simulator: " + path.string() + " " + error + "; ignored");
    return ok ? std::move(*text) : std::string();
}

// A JSON object read within the bounds of outside data; none otherwise.
std::optional<ordered_json> ReadObject(const std::string& text) {
    // Valid JSON of another kind, such as [1] or 5, is refused too, because the callers look
    // members up by key.
    auto j = engine::ReadJson(text, engine::kMaxRecordJsonBytes);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

}  // namespace

// Options from the file are laid over those passed in, then the device data is loaded, and the
// frame hook comes last so that its first run finds everything set up.
PluginSimulator::PluginSimulator(PluginSimOptions options) : options_(options) {
    if (options_.readOptionsFile) {
        const fs::path path = fs::path(engine::Application::persistentDataPath()) / "plugin_sim.json";
        bool ok = false;
        const std::string text = ReadFile(path, ok);
        if (ok) {
            if (auto parsed = ReadObject(text)) {
                const ordered_json& j = *parsed;
                // Seconds within 0..600 (a value past them is brought to them, a word ignored).
                auto num = [&](const char* key, float& out) {
                    if (auto it = j.find(key); it != j.end() && it->is_number()) out = std::clamp(it->get<float>(), 0.0f, 600.0f);
                };
                auto flag = [&](const char* key, bool& out) {
                    // Only true and false count; 1 or "true" in quotes leaves the option as it
                    // was.
                    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
                };
                flag("videoReady", options_.videoReady);
                flag("bannerReady", options_.bannerReady);
                num("videoSeconds", options_.videoSeconds);
                num("advertSeconds", options_.advertSeconds);
                num("splashSeconds", options_.splashSeconds);
            } else {
                engine::Log::Error("plugin simulator: " + path.string() + " is not a JSON object; using the defaults");
            }
        }
    }
    LoadDeviceData();
    // The lambda holds a bare this, so the hook must not outlive the object; the destructor
    // removes it.
    hook_ = engine::World::AddHook(engine::FramePhase::AfterUpdate, [this] {
        // The press is judged before the timers move, against the state already on screen: a press
        // on the close button of an interstitial in the very frame its countdown ends is still
        // ignored. PluginOverlay turns handlesPointer_ off, as one press would otherwise be
        // handled here and by its buttons.
        if (handlesPointer_ && engine::Input::GetMouseButtonDown(0)) {
            const auto m = engine::Input::mousePosition();
            PressAt({m.x, m.y});
        }
        // Unscaled time lets adverts and toasts run on while the game holds its own time still.
        Tick(engine::Time::unscaledDeltaTime());
    });
}

PluginSimulator::~PluginSimulator() {
    if (hook_ >= 0) engine::World::RemoveHook(hook_);
}

// The caller gets the same object the bridge was given, for example to pass to
// PluginOverlay::Create, which keeps only a weak pointer to it.
std::shared_ptr<PluginSimulator> PluginSimulator::Install(PluginSimOptions options) {
    auto sim = std::make_shared<PluginSimulator>(options);
    engine::JavaBridge::Install(sim);
    return sim;
}

std::string PluginSimulator::DeviceDataPath() const {
    return (fs::path(engine::Application::persistentDataPath()) / "plugin_data.json").string();
}

std::string PluginSimulator::AnalyticsPath() const {
    return (fs::path(engine::Application::persistentDataPath()) / "analytics.jsonl").string();
}

// Creates data_, which getData, setData and login dereference without a check, so this has to run
// before the first call from the bridge.
void PluginSimulator::LoadDeviceData() {
    // Defaults of a desktop "device": purchases work, a channel and a player id.
    data_ = std::make_unique<ordered_json>(ordered_json::object());
    auto& d = *data_;
    // The page is a device of its own kind: its id says so (Settings shows it).
    const bool page = engine::Application::platform() == engine::RuntimePlatform::WebGLPlayer;
    // At most the first eight characters of the identifier are used, and a shorter one is taken
    // whole: 1a2b3c4d5e gives desktop-1a2b3c4d.
    d["kPid"] = std::string(page ? "web-" : "desktop-") + engine::Application::deviceUniqueIdentifier().substr(0, 8);
    d["kChannel"] = page ? "web" : "desktop";
    d["kNickname"] = "Player";
    d["kAvatarUrl"] = "";
    d["kCurrencyCode"] = "USD";
    d["kIsRedVersion"] = false;
    d["kIsShowPrivacy"] = false;
    d["kIsNeedIdentity"] = false;
    d["kAdLevel"] = 1;
    d["kIsDebug"] = true;
    d["kPurchaseValid"] = true;
    bool ok = false;
    const std::string text = ReadFile(DeviceDataPath(), ok);
    // With a missing or refused file the defaults stand, and nothing is written here; the file is
    // saved by setData.
    if (!ok) return;
    auto j = ReadObject(text);
    if (!j) {
        // Kept aside, not overwritten by the next save: it may hold what a tester set by hand.
        const std::string aside = engine::Storage::MoveAside(DeviceDataPath());
        engine::Log::Error("plugin simulator: " + DeviceDataPath() + " is not a JSON object; " +
                           (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside) + "; using defaults");
        return;
    }
    // The file's members win over the defaults; members it does not name keep theirs.
    for (auto it = j->begin(); it != j->end(); ++it) d[it.key()] = it.value();
}

// Writes the whole of data_, indented by two spaces. The replace handler turns bytes that are not
// valid UTF-8 into the replacement character; the default handler would throw and lose the save.
void PluginSimulator::SaveDeviceData() {
    // A failure is reported by the store, once while it lasts.
    WriteAtomically(DeviceDataPath(), data_->dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n");
}

std::string PluginSimulator::DeviceDataText() const { return PlatformText::Dump(*data_); }

// Adds one line per call. A track call with ["guide",{"guide_step":3}] at time 1000 gives
// {"call":"track","time":1000,"data":["guide",{"guide_step":3}]}; text that does not parse is kept
// as it came, under "text".
void PluginSimulator::AppendAnalytics(const std::string& call, const std::string& text) {
    ordered_json line = ordered_json::object();
    line["call"] = call;
    line["time"] = engine::Clock::NowMillis();
    if (auto parsed = engine::ReadJson(text, engine::kMaxRecordJsonBytes))
        line["data"] = std::move(*parsed);
    else
        line["text"] = text;
    std::error_code ec;
    const fs::path path = AnalyticsPath();
    fs::create_directories(path.parent_path(), ec);
    // Bounded: a full log becomes the one before (replacing an older one) and a new one starts.
    const auto size = fs::is_regular_file(fs::symlink_status(path, ec)) ? fs::file_size(path, ec) : 0;
    // Checked before the append, so the last line may carry the file past the limit: with a limit
    // of 1000, a file of 990 bytes still takes a line of 200 and is moved away at the next call.
    if (!ec && size >= options_.analyticsMaxBytes) {
        fs::path older = path;
        // Swaps the extension, so analytics.jsonl becomes analytics.1.jsonl.
        older.replace_extension(".1.jsonl");
        fs::rename(path, older, ec);
        // After a failed rename the line below still goes to the full log, so no event is dropped
        // for it.
        if (ec) engine::Log::Warning("plugin simulator: cannot start a new " + path.string() + " (" + ec.message() + ")");
    }
    // One whole line or nothing; a failure is reported by the store, once while it lasts.
    engine::Storage::AppendLine(path.string(), PlatformText::Dump(line));
}

// Only queues the message. The game's handlers run at the start of the next frame, so none of them
// runs in the middle of a change to screen_.
void PluginSimulator::Report(PluginReport report, const std::string& argument) { PostPluginReport(report, argument); }

// toasts and toastAges_ run in parallel, the same index meaning the same toast, so whatever adds
// to or removes from one must do so to the other. toastLog_ also keeps the texts that Tick has
// expired.
void PluginSimulator::Toast(const std::string& text) {
    screen_.toasts.push_back(text);
    toastAges_.push_back(0);
    toastLog_.push_back(text);
}

engine::JavaResult PluginSimulator::CallStatic(const std::string& className, const std::string& method,
                                               const engine::JavaArgs& args, engine::JavaReturn ret) {
    const std::string cls = Dotted(className);
    // Built from the argument types and the return type: one string and no result give
    // (Ljava/lang/String;)V. The handlers compare it whole, which tells the two setData overloads
    // apart.
    const std::string sig = engine::JavaSignature(args, ret);
    if (cls == kAdClass) return AdCall(method, args, sig);
    if (cls == kPlatformClass) return PlatformCall(method, args, sig);
    if (cls == kTrackClass) return TrackCall(method, args, sig);
    throw engine::JavaException("java.lang.NoClassDefFoundError", cls);
}

// Overwrites the sheet without looking, so the caller must have checked that none is open.
// closeAtOnce is only the starting value of canClose; Tick sets it in any case once the time has
// run out.
void PluginSimulator::OpenAdvert(const std::string& type, const std::string& situation, float seconds, bool closeAtOnce) {
    screen_.sheet = Sheet::Advert;
    screen_.advertType = type;
    screen_.situation = situation;
    // Zero or negative seconds give an advert that finishes at the next Tick.
    screen_.remaining = std::max(0.0f, seconds);
    screen_.finished = false;
    screen_.canClose = closeAtOnce;
    screen_.productId.clear();
    Report(PluginReport::AdShow, type);
}

void PluginSimulator::CloseAdvert() {
    // Copied before the fields are cleared, because AdClose has to name the type.
    const std::string type = screen_.advertType;
    screen_.sheet = Sheet::None;
    screen_.advertType.clear();
    screen_.situation.clear();
    screen_.remaining = 0;
    screen_.canClose = false;
    screen_.finished = false;
    Report(PluginReport::AdClose, type);
}

engine::JavaResult PluginSimulator::AdCall(const std::string& method, const engine::JavaArgs& args, const std::string& sig) {
    engine::JavaResult r;
    // An open store blocks a full-screen advert just as another advert does. The banner is not a
    // sheet and blocks nothing.
    const bool busy = screen_.sheet != Sheet::None;
    auto fullScreen = [&](const char* type, const std::string& situation, float seconds, bool closeAtOnce) {
        if (busy) {
            // One full-screen advert at a time: a second one fails to load.
            Report(PluginReport::AdLoadFailed, type);
            return;
        }
        OpenAdvert(type, situation, seconds, closeAtOnce);
    };
    if (method == "isBannerReady" && sig == "()Z")
        r.boolean = options_.bannerReady;
    else if (method == "isVideoReady" && sig == "()Z")
        r.boolean = options_.videoReady;
    else if (method == "showSplash" && sig == "()V")
        fullScreen("Splash", "cold", options_.splashSeconds, true);
    else if (method == "showHotSplash" && sig == "()V")
        fullScreen("Splash", "hot", options_.splashSeconds, true);
    else if (method == "showBanner" && sig == "(I)V") {
        // A banner already on screen is left alone, so asking again sends no second AdShow.
        if (!options_.bannerReady) {
            Report(PluginReport::AdLoadFailed, "Banner");
        } else if (!screen_.bannerShown) {
            screen_.bannerShown = true;
            Report(PluginReport::AdShow, "Banner");
        }
    } else if (method == "hideBanner" && sig == "()V") {
        // Sends no report, unlike the closing of a full-screen advert.
        screen_.bannerShown = false;
    } else if (method == "showVideo" && sig == "(Ljava/lang/String;)V") {
        // A video that is not ready and one asked for while a sheet is open look the same to the
        // game: both report AdLoadFailed with "Video".
        if (!options_.videoReady)
            Report(PluginReport::AdLoadFailed, "Video");
        else
            fullScreen("Video", Text(args, 0), options_.videoSeconds, true);  // closable early, unpaid
    } else if ((method == "showInterstitial" || method == "showOptimizedInter") && sig == "(Ljava/lang/String;)V") {
        // Opened with closing locked: the close button does nothing until advertSeconds have
        // passed.
        fullScreen("Interstitial", Text(args, 0), options_.advertSeconds, false);
    } else if (method == "showVideoInterstitial" && sig == "()V") {
        fullScreen("VideoInterstitial", "", options_.advertSeconds, false);
    } else if (method == "showNative" && sig == "(Ljava/lang/String;)V") {
        fullScreen("Native", Text(args, 0), options_.advertSeconds, true);
    } else {
        NoSuchMethod(kAdClass, method, sig);
    }
    return r;
}

engine::JavaResult PluginSimulator::PlatformCall(const std::string& method, const engine::JavaArgs& args,
                                                 const std::string& sig) {
    engine::JavaResult r;
    if (method == "login" && sig == "(I)V") {
        ordered_json msg = ordered_json::object();
        msg["type"] = std::get<std::int32_t>(args[0]);
        // The data file or the integer setData can leave a kPid that is not a string, and
        // get<std::string>() would throw on it; the fixed id stands in then.
        msg["id"] = (*data_)["kPid"].is_string() ? (*data_)["kPid"].get<std::string>() : std::string("desktop");
        Report(PluginReport::Login, PlatformText::Dump(msg));
    } else if (method == "logout" && sig == "()V") {
    } else if (method == "doBilling" && sig == "(Ljava/lang/String;)V") {
        // While any sheet is open the purchase fails at once, with its product id as the argument.
        // Otherwise nothing is reported yet: the answer comes from PressBuy or PressCancel.
        if (screen_.sheet != Sheet::None) {
            Report(PluginReport::BillingFailed, Text(args, 0));
        } else {
            screen_.sheet = Sheet::Store;
            screen_.productId = Text(args, 0);
        }
    } else if (method == "getData" && sig == "()Ljava/lang/String;") {
        // Taken from memory, so it includes every setData made so far even if saving the file
        // failed.
        r.text = DeviceDataText();
    } else if (method == "setData" && sig == "(Ljava/lang/String;I)V") {
        (*data_)[Text(args, 0)] = std::get<std::int32_t>(args[1]);
        SaveDeviceData();
    } else if (method == "setData" && sig == "(Ljava/lang/String;Ljava/lang/String;)V") {
        (*data_)[Text(args, 0)] = Text(args, 1);
        SaveDeviceData();
    } else if (method == "showToast" && sig == "(Ljava/lang/String;)V") {
        Toast(Text(args, 0));
    } else if ((method == "goGameCenter" || method == "goComment" || method == "showUserAgreement" ||
                method == "showPrivacyPolicy") &&
               sig == "()V") {
        // Nothing opens; the name is only recorded, and the game goes on as if the page had been
        // shown.
        pages_.push_back(method);
        engine::Log::Info("plugin simulator: " + method + " (a page of the store or the maker would open here)");
    } else if (method == "onBackPressed" && sig == "()V") {
        pages_.push_back(method);
    } else if (method == "hideLoadingView" && sig == "()V") {
    } else {
        NoSuchMethod(kPlatformClass, method, sig);
    }
    return r;
}

// The three calls share one log, and the line's "call" member tells an event from a property that
// is set or added to.
engine::JavaResult PluginSimulator::TrackCall(const std::string& method, const engine::JavaArgs& args, const std::string& sig) {
    if ((method == "track" || method == "userSet" || method == "userAdd") && sig == "(Ljava/lang/String;)V")
        AppendAnalytics(method, Text(args, 0));
    else
        NoSuchMethod(kTrackClass, method, sig);
    return {};
}

bool PluginSimulator::CallActivity(const std::string& method, const engine::JavaArgs& args) {
    const std::string sig = engine::JavaSignature(args, engine::JavaReturn::Void);
    if (method != "StartVibrator" || sig != "([JI)V") NoSuchMethod("activity", method, sig);
    const auto& pattern = std::get<std::vector<std::int64_t>>(args[0]);
    long long ms = 0;
    // An Android vibration pattern alternates waits and pulses, beginning with a wait, so the odd
    // entries are the pulses: {0, 50, 100, 50} adds up to 100 ms. Negative entries count as 0.
    for (size_t i = 1; i < pattern.size(); i += 2) ms += std::max<std::int64_t>(0, pattern[i]);
    ++vibrations_;
    engine::Log::Debug("plugin simulator: vibration of " + std::to_string(ms) + " ms");
    // The flag lasts for the pulses or for pulseSeconds, whichever is longer: with 0.2 s, 50 ms
    // gives 0.2 s and 500 ms gives 0.5 s. A new vibration replaces what was left of the last.
    pulseLeft_ = std::max(options_.pulseSeconds, static_cast<float>(ms) / 1000.0f);
    screen_.pulsing = true;
    return true;
}

// Keeps the pairs exactly as given, in order and with repeated keys, behind an object that names
// itself a Java HashMap.
engine::JavaObjectRef PluginSimulator::NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) {
    struct SimMap : engine::JavaObject {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string ClassName() const override { return "java.util.HashMap"; }
    };
    auto m = std::make_shared<SimMap>();
    m->pairs = pairs;
    return m;
}

void PluginSimulator::Tick(float dt) {
    if (dt < 0) dt = 0;
    for (auto& a : toastAges_) a += dt;
    // Toasts are added at the back and age together, so the front one is the oldest and the loop
    // can stop at the first that is still young.
    while (!toastAges_.empty() && toastAges_.front() >= options_.toastSeconds) {
        toastAges_.erase(toastAges_.begin());
        screen_.toasts.erase(screen_.toasts.begin());
    }
    if (pulseLeft_ > 0) {
        pulseLeft_ -= dt;
        if (pulseLeft_ <= 0) {
            pulseLeft_ = 0;
            screen_.pulsing = false;
        }
    }
    // The store waits for an answer without a time limit, and a finished advert stays up until it
    // is closed; without this check its end would be reported every frame.
    if (screen_.sheet != Sheet::Advert || screen_.finished) return;
    screen_.remaining -= dt;
    if (screen_.remaining > 0) return;
    screen_.remaining = 0;
    screen_.finished = true;
    screen_.canClose = true;
    const std::string type = screen_.advertType;
    // Marks a video watched to its end. With videoSeconds of 5, the game hears AdShow, then
    // AdShowEnd after 5 s, then AdClose on the press; closing after 3 s sends AdClose with no
    // AdShowEnd.
    if (type == "Video" || type == "VideoInterstitial") Report(PluginReport::AdShowEnd, type);
    // A splash goes away by itself, so it reports AdClose without any press.
    if (type == "Splash") CloseAdvert();
}

// While closing is locked the press is dropped; PressAt does not turn it into a click on the
// advert either.
void PluginSimulator::PressClose() {
    if (screen_.sheet != Sheet::Advert || !screen_.canClose) return;
    CloseAdvert();
}

// The advert stays open and its countdown runs on, so each press reports another click.
void PluginSimulator::PressAdvert() {
    if (screen_.sheet != Sheet::Advert) return;
    Report(PluginReport::AdClick, screen_.advertType);
}

void PluginSimulator::PressBuy() {
    if (screen_.sheet != Sheet::Store) return;
    // The id is kept for the report while the sheet is cleared, so the store is already closed
    // when the game hears of the purchase and may start the next one.
    const std::string id = screen_.productId;
    screen_.sheet = Sheet::None;
    screen_.productId.clear();
    Report(PluginReport::BillingSuccess, id);
}

// The player's own refusal reports BillingCancelled; BillingFailed is what doBilling sends when a
// sheet is in the way.
void PluginSimulator::PressCancel() {
    if (screen_.sheet != Sheet::Store) return;
    const std::string id = screen_.productId;
    screen_.sheet = Sheet::None;
    screen_.productId.clear();
    Report(PluginReport::BillingCancelled, id);
}

// Goes through CallStatic like a call from the game, so the usual reports are sent and an open
// sheet still blocks a new one. An unknown word does nothing.
void PluginSimulator::ShowForLooking(const std::string& what) {
    const std::string ad = kAdClass, pm = kPlatformClass;
    if (what == "video")
        CallStatic(ad, "showVideo", {std::string("FreeDiamond")}, engine::JavaReturn::Void);
    else if (what == "interstitial")
        CallStatic(ad, "showInterstitial", {std::string("idle")}, engine::JavaReturn::Void);
    else if (what == "native")
        CallStatic(ad, "showNative", {std::string("settings")}, engine::JavaReturn::Void);
    else if (what == "splash")
        CallStatic(ad, "showSplash", {}, engine::JavaReturn::Void);
    else if (what == "store")
        CallStatic(pm, "doBilling", {std::string("diamond_2")}, engine::JavaReturn::Void);
    else if (what == "banner")
        CallStatic(ad, "showBanner", {std::int32_t{0}}, engine::JavaReturn::Void);
    else if (what == "toast")
        CallStatic(pm, "showToast", {std::string("Saved \xE5\xB7\xB2\xE4\xBF\x9D\xE5\xAD\x98")}, engine::JavaReturn::Void);
}

// PluginOverlay draws the button with this rectangle and PressAt tests against it, so the two
// agree. The origin is bottom left: a 1000 by 2000 screen gives a square of 120 at (844, 1844),
// with 36 pixels free above and to the right.
engine::Rect PluginSimulator::CloseButtonRect(int w, int h) {
    const float size = static_cast<float>(std::min(w, h)) * 0.12f;
    return {static_cast<float>(w) - size * 1.3f, static_cast<float>(h) - size * 1.3f, size, size};
}

// On a 1000 by 2000 screen this covers x 530 to 890 and y 240 to 360; Cancel has the same height
// and size at x 110 to 470, so the two do not overlap.
engine::Rect PluginSimulator::BuyButtonRect(int w, int h) {
    const float bw = static_cast<float>(w) * 0.36f, bh = static_cast<float>(h) * 0.06f;
    return {static_cast<float>(w) * 0.53f, static_cast<float>(h) * 0.12f, bw, bh};
}

engine::Rect PluginSimulator::CancelButtonRect(int w, int h) {
    const float bw = static_cast<float>(w) * 0.36f, bh = static_cast<float>(h) * 0.06f;
    return {static_cast<float>(w) * 0.11f, static_cast<float>(h) * 0.12f, bw, bh};
}

engine::Rect PluginSimulator::BannerRect(int w, int h) {
    // At least 50 pixels high: a window 600 high would give 42 and gets 50, while one 2000 high
    // gets 140.
    return {0, 0, static_cast<float>(w), std::max(50.0f, static_cast<float>(h) * 0.07f)};
}

// Returns whether an open sheet took the press. A press beside the store's buttons counts as taken
// though it does nothing, and one on the banner alone returns false.
bool PluginSimulator::PressAt(engine::Vector2 p) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (screen_.sheet == Sheet::Advert) {
        if (CloseButtonRect(w, h).Contains(p))
            PressClose();
        else
            PressAdvert();
        return true;
    }
    if (screen_.sheet == Sheet::Store) {
        if (BuyButtonRect(w, h).Contains(p))
            PressBuy();
        else if (CancelButtonRect(w, h).Contains(p))
            PressCancel();
        return true;
    }
    return false;
}

}  // namespace VektaFramework
