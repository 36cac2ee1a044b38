/*
 * Stands between the game and the platform's advert helper. Show requests go down to the helper,
 * all but the video being dropped once adverts are removed; the plugin's reports come back through
 * OnMessage, update the state here and are then passed on to the helper. A video's reward runs on
 * its show-end report, not on its close. The reports and the pause handler share isHotSplashValid,
 * which decides whether a return to the game may show a hot splash.
 */
#include "platform/AdManager.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "framework/util/Utils.h"
#include "platform/AdMask.h"
#include "platform/PlatformManager.h"
#include "platform/PluginReports.h"

namespace VektaFramework {

engine::Event<> AdManager::videoStartEvent;
engine::Event<> AdManager::videoCloseEvent;
engine::Event<> AdManager::videoClosedEarlyEvent;

namespace {
// Fractions of a second are dropped, so a pause read back can seem up to a second longer than it
// was: paused at 12:00:00.9 and resumed at 12:00:10.1 counts as 10.1 seconds, not 9.2.
std::string LocalText(engine::Clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&secs, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, AdManager::kPauseTimeFormat);
    return out.str();
}

bool ParseLocalText(const std::string& text, engine::Clock::time_point& out) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, AdManager::kPauseTimeFormat);
    if (in.fail()) return false;
    in >> std::ws;
    // Only white space may follow the time; any other trailing text makes the whole value
    // unreadable.
    if (!in.eof()) return false;
    // A negative value lets mktime work out whether daylight saving applies. The zero from the
    // initialiser would mean standard time and shift summer times by an hour.
    tm.tm_isdst = -1;
    std::time_t secs = std::mktime(&tm);
    if (secs == static_cast<std::time_t>(-1)) return false;
    out = std::chrono::system_clock::from_time_t(secs);
    return true;
}
}  // namespace

void AdManager::Init() { Init(std::make_shared<AdHelper>()); }
void AdManager::Init(std::shared_ptr<AdHelperBase> ad) { _adHelper = std::move(ad); }

// Without a helper both queries answer true, so callers are not held back where no plugin exists.
bool AdManager::IsVideoReady() const { return _adHelper ? _adHelper->IsVideoReady() : true; }
bool AdManager::IsBannerReady() const { return _adHelper ? _adHelper->IsBannerReady() : true; }

void AdManager::OnAdvertsRemoved() {
    if (_isBannerShowing) HideBanner();
}

void AdManager::ShowSplash() {
    if (AdvertsRemoved()) return;
    if (_adHelper) _adHelper->ShowColdSplash();
}
void AdManager::ShowHotSplash() {
    if (AdvertsRemoved()) return;
    if (_adHelper) _adHelper->ShowHotSplash();
}

// Not stopped by removed adverts, since the player asks for the reward. In the editor the end is
// reported at once, so the callback has already run when this returns. Elsewhere _videoUnfinished
// stays set until a show-end, load-failed or close report clears it.
void AdManager::ShowVideo(const std::string& situation, std::function<void()> callback) {
    _videoCallback = std::move(callback);
    if (PlatformManager::IsEditor()) {
        OnAdShowEnd(AdType::Video);
        return;
    }
    _videoUnfinished = true;
    if (_adHelper) _adHelper->ShowVideo(situation);
}

void AdManager::ShowBanner(bool) {
    if (_isBannerShowing || AdvertsRemoved()) return;
    // Set at the request, not at the plugin's report, so further calls do nothing until HideBanner
    // clears it.
    _isBannerShowing = true;
    if (_adHelper) _adHelper->ShowBanner(0);
}

void AdManager::HideBanner() {
    _isBannerShowing = false;
    if (_adHelper) _adHelper->HideBanner();
}

void AdManager::ShowOptimizedInter(const std::string& situation) {
    if (AdvertsRemoved()) return;
    if (_adHelper) _adHelper->ShowOptimizedInter(situation);
}
void AdManager::ShowInterstitial(const std::string& situation) {
    if (AdvertsRemoved()) return;
    if (_adHelper) _adHelper->ShowInterstitial(situation);
}
void AdManager::ShowVideoInterstitial(const std::string& situation) {
    if (AdvertsRemoved()) return;
    if (_adHelper) _adHelper->ShowVideoInterstitial(situation);
}
void AdManager::ShowNative(const std::string& situation) {
    if (AdvertsRemoved()) return;
    if (_adHelper) _adHelper->ShowNative(situation);
}

// The delayed forms test for removed adverts when the delay ends, so a removal during the wait
// still stops the advert. The text is captured by value because the caller's string may be gone by
// then.
void AdManager::ShowInterstitial(float dt, const std::string& situation) {
    Utils::DelayInvoke(this, dt, [this, situation] { ShowInterstitial(situation); });
}
void AdManager::ShowNative(float dt, const std::string& situation) {
    Utils::DelayInvoke(this, dt, [this, situation] { ShowNative(situation); });
}

bool AdManager::Known(const char* report, const std::string& type) const {
    if (AdType::IsKnown(type)) return true;
    engine::Log::Error(std::string("AdManager: ") + report + " with unknown advert type \"" + type + "\"; ignored");
    return false;
}

void AdManager::OnAdLoadStart(const std::string& type) {
    if (!Known("OnAdLoadStart", type)) return;
    if (_adHelper) _adHelper->OnAdLoadStart(type);
}

void AdManager::OnAdLoadSuccess(const std::string& type) {
    if (!Known("OnAdLoadSuccess", type)) return;
    if (_adHelper) _adHelper->OnAdLoadSuccess(type);
}

void AdManager::OnAdLoadFailed(const std::string& type) {
    if (!Known("OnAdLoadFailed", type)) return;
    if (type == AdType::Video) {
        // The video never ran, so a close report that follows must not count as closed early. The
        // reward callback is not called.
        _videoUnfinished = false;
        AdMask::Instance()->Hide();
    }
    if (_adHelper) _adHelper->OnAdLoadFailed(type);
}

void AdManager::OnAdShow(const std::string& type) {
    if (!Known("OnAdShow", type)) return;
    // These adverts cover the game, so the next resume must not add a hot splash on top of them.
    if (type == AdType::Video || type == AdType::Interstitial || type == AdType::VideoInterstitial) isHotSplashValid = false;
    if (type == AdType::Video) videoStartEvent();
    if (type == AdType::Native) {
        AdMask::Instance()->ShowEmpty();
        isShowNative = true;
    }
    if (_adHelper) _adHelper->OnAdShow(type);
}

void AdManager::OnAdShowEnd(const std::string& type) {
    if (!Known("OnAdShowEnd", type)) return;
    if (type == AdType::Video) {
        _videoUnfinished = false;
        // Cleared again at the end, because a resume while the video was running would have set it
        // back to true.
        isHotSplashValid = false;
        // Copy: the reward may start another video, which replaces the stored callback.
        if (auto call = _videoCallback) call();
        videoCloseEvent();
    }
    if (_adHelper) _adHelper->OnAdShowEnd(type);
}

void AdManager::OnAdClose(const std::string& type) {
    if (!Known("OnAdClose", type)) return;
    if (type == AdType::Video) {
        // Read and cleared before the events fire: a handler may start another video, whose own
        // mark must survive. A close without an earlier show-end raises both events; after a
        // show-end it raises only videoCloseEvent.
        const bool early = _videoUnfinished;
        _videoUnfinished = false;
        videoCloseEvent();
        if (early) videoClosedEarlyEvent();
    }
    if (type == AdType::Native) {
        AdMask::Instance()->Hide();
        isShowNative = false;
    }
    if (_adHelper) _adHelper->OnAdClose(type);
}

void AdManager::OnAdClick(const std::string& type) {
    if (!Known("OnAdClick", type)) return;
    // A click on any known type cancels the hot splash for the next resume, as the player may be
    // leaving for the advert's page.
    isHotSplashValid = false;
    if (type == AdType::Native || type == AdType::Interstitial) AdMask::Instance()->Hide();
    if (_adHelper) _adHelper->OnAdClick(type);
}

// True means the report belongs to this object, even when its advert type is unknown and the
// handler ignored it.
bool AdManager::OnMessage(const std::string& method, const std::string& argument) {
    const auto report = FindPluginReport("AdManager", method);
    if (!report) return false;
    switch (*report) {
        case PluginReport::AdLoadStart: OnAdLoadStart(argument); return true;
        case PluginReport::AdLoadSuccess: OnAdLoadSuccess(argument); return true;
        case PluginReport::AdLoadFailed: OnAdLoadFailed(argument); return true;
        case PluginReport::AdShow: OnAdShow(argument); return true;
        case PluginReport::AdShowEnd: OnAdShowEnd(argument); return true;
        case PluginReport::AdClose: OnAdClose(argument); return true;
        case PluginReport::AdClick: OnAdClick(argument); return true;
        case PluginReport::Login:
        case PluginReport::UpdateData:
        case PluginReport::LaunchFromGameCenter:
        case PluginReport::WithdrawSuccess:
        case PluginReport::BillingSuccess:
        case PluginReport::BillingFailed:
        case PluginReport::BillingCancelled:
        case PluginReport::GetLeaderboard:
        case PluginReport::GetPlayerData:
        case PluginReport::Pause: return false;  // another object's
    }
    return false;
}

void AdManager::OnApplicationPause(bool paused) {
    const auto now = engine::Clock::Now();
    if (paused) {
        engine::Prefs::SetString(kPauseTime, LocalText(now));
        return;
    }
    // Starting from now makes the time away zero, so a missing or unreadable stored time shows no
    // splash.
    engine::Clock::time_point pausedAt = now;
    if (engine::Prefs::HasKey(kPauseTime)) {
        const std::string stored = engine::Prefs::GetString(kPauseTime);
        if (!ParseLocalText(stored, pausedAt)) {
            engine::Log::Error("AdManager: stored pause time \"" + stored + "\" cannot be read; no hot splash");
            pausedAt = now;
        }
    }
    // Paused at 12:00:00, a resume at 12:00:10 shows the splash and one at 12:00:09 does not.
    if (isHotSplashValid && now - pausedAt >= std::chrono::seconds(10)) ShowHotSplash();
    // Restored after the test, so an advert holds back the splash for one resume only.
    isHotSplashValid = true;
}

}  // namespace VektaFramework
