#pragma once
// Advert types, the listener of the plugin's advert reports, and the abstract advert helper with
// its Android form.
#include <cstdint>
#include <string>

namespace VektaFramework {

// The advert types the plugin's reports carry (each text equals its name).
struct AdType {
    static constexpr const char* Banner = "Banner";
    static constexpr const char* Interstitial = "Interstitial";
    static constexpr const char* VideoInterstitial = "VideoInterstitial";
    static constexpr const char* Video = "Video";
    static constexpr const char* Splash = "Splash";
    static constexpr const char* Native = "Native";
    static bool IsKnown(const std::string& type);
};

class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnAdLoadStart(const std::string& type) = 0;
    virtual void OnAdLoadSuccess(const std::string& type) = 0;
    virtual void OnAdLoadFailed(const std::string& type) = 0;
    virtual void OnAdShow(const std::string& type) = 0;
    virtual void OnAdShowEnd(const std::string& type) = 0;
    virtual void OnAdClose(const std::string& type) = 0;
    virtual void OnAdClick(const std::string& type) = 0;
};

class AdHelperBase : public IAdListener {
public:
    virtual std::string AndroidClass() const = 0;
    virtual bool IsBannerReady() = 0;
    virtual bool IsVideoReady() = 0;
    virtual void ShowColdSplash() = 0;
    virtual void ShowHotSplash() = 0;
    virtual void ShowBanner(std::int32_t gravity) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowVideo(const std::string& situation) = 0;
    virtual void ShowOptimizedInter(const std::string& situation) = 0;
    virtual void ShowInterstitial(const std::string& situation) = 0;
    virtual void ShowVideoInterstitial(const std::string& situation) = 0;
    virtual void ShowNative(const std::string& situation) = 0;
    // The manager forwards every report here; the base does nothing with them.
    void OnAdLoadStart(const std::string&) override {}
    void OnAdLoadSuccess(const std::string&) override {}
    void OnAdLoadFailed(const std::string&) override {}
    void OnAdShow(const std::string&) override {}
    void OnAdShowEnd(const std::string&) override {}
    void OnAdClose(const std::string&) override {}
    void OnAdClick(const std::string&) override {}
};

// The Android helper: each operation is one static call of the plugin's AdManager class.
class AdHelper : public AdHelperBase {
public:
    static constexpr const char* kAndroidClass = "com.vekta.plugin.mgr.AdManager";
    std::string AndroidClass() const override { return kAndroidClass; }
    bool IsBannerReady() override;
    bool IsVideoReady() override;
    void ShowColdSplash() override;
    void ShowHotSplash() override;
    void ShowBanner(std::int32_t gravity) override;
    void HideBanner() override;
    void ShowVideo(const std::string& situation) override;
    void ShowOptimizedInter(const std::string& situation) override;
    void ShowInterstitial(const std::string& situation) override;
    // The plugin's video interstitial takes no placement.
    void ShowVideoInterstitial(const std::string& situation) override;
    void ShowNative(const std::string& situation) override;
};

}  // namespace VektaFramework
