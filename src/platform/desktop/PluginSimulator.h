#pragma once
// The desktop stand-in of the Android plugin. Installed as the engine's Java bridge, it answers
// the same static calls the plugin classes take and sends back the plugin's reports, so that
// adverts, purchases, login and device data can be played and tested without a phone:
//
//   rewarded video   full-screen advert with a countdown and a close button; watched to the end:
//                    OnAdShow, OnAdShowEnd, OnAdClose ("Video"); closed early: OnAdShow, OnAdClose
//   interstitials, native, splash and hot splash: a full-screen advert with its reports
//   banner           a strip at the bottom of the window
//   doBilling        a store sheet with Buy / Cancel: OnBillingSuccess or OnBillingCancelled;
//                    OnBillingFailed when another sheet is up
//   getData/setData  the device data, kept in <data dir>/plugin_data.json
//   login            OnLogin with {"type":..,"id":..}
//   showToast        a toast; "StartVibrator" a short pulse (counted)
//   track, userSet, userAdd   one JSON line each in <data dir>/analytics.jsonl
//
// Options come from the constructor, overlaid by <data dir>/plugin_sim.json when present
// (members "videoReady", "bannerReady", "videoSeconds", "advertSeconds", "splashSeconds").
// A call the plugin does not have throws engine::JavaException, as the JVM would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/JavaBridge.h"
#include "engine/Math.h"
#include "platform/PluginReports.h"

namespace VektaFramework {

struct PluginSimOptions {
    bool videoReady = true;
    bool bannerReady = true;
    float videoSeconds = 5.0f;   // countdown of a rewarded video
    float advertSeconds = 3.0f;  // countdown before an interstitial can be closed
    float splashSeconds = 2.0f;  // a splash closes by itself after this
    float toastSeconds = 2.0f;
    float pulseSeconds = 0.25f;   // shortest vibration pulse
    bool readOptionsFile = true;  // read <data dir>/plugin_sim.json
    // analytics.jsonl is started afresh once it holds this much; the one before is kept as
    // analytics.1.jsonl (so the log holds at most about twice this).
    std::size_t analyticsMaxBytes = 1 << 20;
};

class PluginSimulator : public engine::JavaBridge {
public:
    enum class Sheet { None, Advert, Store };

    // What the simulated plugin shows now (the overlay draws it; tests read it).
    struct Screen {
        Sheet sheet = Sheet::None;
        std::string advertType;  // "Video", "Interstitial", ... while an advert is up
        std::string situation;   // its placement
        float remaining = 0;     // seconds of countdown left
        bool finished = false;   // the countdown ran out (a video counts as watched)
        bool canClose = false;   // the close button is active
        std::string productId;   // while the store sheet is up
        bool bannerShown = false;
        std::vector<std::string> toasts;  // toasts on screen, oldest first
        bool pulsing = false;             // a vibration pulse is running (felt, not drawn)
    };

    explicit PluginSimulator(PluginSimOptions options = {});
    ~PluginSimulator() override;

    // Installs a new simulator as the Java bridge and returns it.
    static std::shared_ptr<PluginSimulator> Install(PluginSimOptions options = {});

    engine::JavaResult CallStatic(const std::string& className, const std::string& method, const engine::JavaArgs& args,
                                  engine::JavaReturn ret) override;
    bool CallActivity(const std::string& method, const engine::JavaArgs& args) override;
    engine::JavaObjectRef NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) override;

    // Advances countdowns, toasts and pulses (the frame loop calls it with the real frame time).
    void Tick(float realSeconds);

    // The player's presses on the simulated sheets; each is ignored when it does not apply.
    void PressClose();   // the advert's close button (once it is active)
    void PressAdvert();  // the advert itself: OnAdClick
    void PressBuy();
    void PressCancel();
    // Opens one of the simulated screens by name ("video", "interstitial", "native", "splash",
    // "store", "banner", "toast") as if the game had asked for it.
    void ShowForLooking(const std::string& what);
    // A pointer press at a screen point (pixels, origin bottom left) on the current sheet.
    bool PressAt(engine::Vector2 screen);

    // Layout of the sheets in screen pixels (origin bottom left), shared by drawing and hit tests.
    static engine::Rect CloseButtonRect(int width, int height);
    static engine::Rect BuyButtonRect(int width, int height);
    static engine::Rect CancelButtonRect(int width, int height);
    static engine::Rect BannerRect(int width, int height);

    const Screen& screen() const { return screen_; }
    const PluginSimOptions& options() const { return options_; }
    void SetVideoReady(bool ready) { options_.videoReady = ready; }
    // Whether the simulator reads pointer presses itself (PressAt each frame); off once an
    // on-screen overlay with real buttons takes them.
    void SetHandlesPointer(bool on) { handlesPointer_ = on; }
    int vibrations() const { return vibrations_; }
    const std::vector<std::string>& toastLog() const { return toastLog_; }
    const std::vector<std::string>& pagesOpened() const { return pages_; }
    // The device data as getData returns it.
    std::string DeviceDataText() const;
    std::string DeviceDataPath() const;
    std::string AnalyticsPath() const;

private:
    engine::JavaResult AdCall(const std::string& method, const engine::JavaArgs& args, const std::string& sig);
    engine::JavaResult PlatformCall(const std::string& method, const engine::JavaArgs& args, const std::string& sig);
    engine::JavaResult TrackCall(const std::string& method, const engine::JavaArgs& args, const std::string& sig);
    void OpenAdvert(const std::string& type, const std::string& situation, float seconds, bool closeAtOnce);
    void CloseAdvert();
    void Report(PluginReport report, const std::string& argument);
    void LoadDeviceData();
    void SaveDeviceData();
    void AppendAnalytics(const std::string& call, const std::string& text);
    void Toast(const std::string& text);

    PluginSimOptions options_;
    Screen screen_;
    std::unique_ptr<nlohmann::ordered_json> data_;
    std::vector<float> toastAges_;
    std::vector<std::string> toastLog_;
    std::vector<std::string> pages_;
    float pulseLeft_ = 0;
    int vibrations_ = 0;
    int hook_ = -1;
    bool handlesPointer_ = true;
};

}  // namespace VektaFramework
