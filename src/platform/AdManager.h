#pragma once
// Adverts for the game: rewarded videos that pay out only when watched to the end, interstitials,
// the banner, native adverts and splash adverts at launch and on return to the app.
//
//   AdManager::Instance()->Init();                                     // at launch
//   AdManager::Instance()->ShowVideo("AddRefresh", [] { /* reward */ }); // paid on OnAdShowEnd("Video")
//
// A player who bought the advert removal sees no adverts of ours: while
// `platformHooks.advertsRemoved` answers true the banner, interstitial, native and splash calls
// are not made to the plugin at all (the banner is hidden once at the moment of purchase).
// Rewarded videos stay: the player asks for them.
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "framework/core/Singleton.h"
#include "platform/AdHelperBase.h"
#include "platform/PlatformHooks.h"

namespace VektaFramework {

class AdManager : public SceneSingleton<AdManager>, public IAdListener {
public:
    static engine::Event<> videoStartEvent;
    static engine::Event<> videoCloseEvent;
    // A rewarded video was closed before the plugin reported it watched to its end (no reward).
    static engine::Event<> videoClosedEarlyEvent;
    static constexpr const char* kPauseTime = "pauseTime";
    // Stored pause moments are the local date and time in this form, to the whole second.
    static constexpr const char* kPauseTimeFormat = "%Y/%m/%d %H:%M:%S";

    // Whether the player has bought the advert removal (platformHooks.advertsRemoved; empty: no).
    static bool AdvertsRemoved() { return platformHooks.advertsRemoved && platformHooks.advertsRemoved(); }
    // The advert removal was just bought: the banner goes at once.
    void OnAdvertsRemoved();

    void Init() override;
    void Init(std::shared_ptr<AdHelperBase> ad);
    AdHelperBase* GetHelper() const { return _adHelper.get(); }

    bool IsVideoReady() const;
    bool IsBannerReady() const;
    bool IsBannerShowing() const { return _isBannerShowing; }

    void ShowSplash();
    void ShowHotSplash();
    // Keeps `callback` as the reward of the video; it runs when the plugin reports the video
    // watched to its end (at once in the editor).
    void ShowVideo(const std::string& situation, std::function<void()> callback);
    void ShowBanner(bool isTop);
    void HideBanner();
    void ShowOptimizedInter(const std::string& situation);
    void ShowInterstitial(const std::string& situation);
    void ShowVideoInterstitial(const std::string& situation);
    void ShowNative(const std::string& situation);
    // The same after `dt` seconds of game time.
    void ShowInterstitial(float dt, const std::string& situation);
    void ShowNative(float dt, const std::string& situation);

    // Plugin reports. A report with an unknown advert type is logged and changes nothing.
    void OnAdLoadStart(const std::string& type) override;
    void OnAdLoadSuccess(const std::string& type) override;
    void OnAdLoadFailed(const std::string& type) override;
    void OnAdShow(const std::string& type) override;
    void OnAdShowEnd(const std::string& type) override;
    void OnAdClose(const std::string& type) override;
    void OnAdClick(const std::string& type) override;

    bool OnMessage(const std::string& method, const std::string& argument) override;
    void OnApplicationPause(bool paused) override;

    // Whether the next return to the app may show a hot splash.
    bool isHotSplashValid = false;
    // A native advert is on screen.
    bool isShowNative = false;

private:
    bool Known(const char* report, const std::string& type) const;

    std::shared_ptr<AdHelperBase> _adHelper;
    std::function<void()> _videoCallback;
    // A rewarded video is on screen and not yet reported watched to its end.
    bool _videoUnfinished = false;
    bool _isBannerShowing = false;
};

}  // namespace VektaFramework
