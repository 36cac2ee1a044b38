/*
 * Carries advert requests from the game to the Android plugin. Each AdHelper method makes one
 * static call on the class that AndroidClass names and keeps no state, so rules such as advert
 * removal belong to the caller. AdType::IsKnown serves the opposite direction, checking the type
 * text of incoming reports.
 */
#include "platform/AdHelperBase.h"
#include "platform/AndroidHelper.h"

namespace VektaFramework {

// Compares the text itself, including case: "Video" is known, "video" is not. A new type must be
// added here too, or AdManager will ignore its reports.
bool AdType::IsKnown(const std::string& t) {
    return t == Banner || t == Interstitial || t == VideoInterstitial || t == Video || t == Splash || t == Native;
}

// The plugin is asked on each call; no answer is cached.
bool AdHelper::IsBannerReady() { return AndroidHelper::CallAndroidStatic<bool>(AndroidClass(), "isBannerReady"); }
bool AdHelper::IsVideoReady() { return AndroidHelper::CallAndroidStatic<bool>(AndroidClass(), "isVideoReady"); }
void AdHelper::ShowColdSplash() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showSplash"); }
void AdHelper::ShowHotSplash() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showHotSplash"); }
void AdHelper::ShowBanner(std::int32_t gravity) { AndroidHelper::CallAndroidStatic(AndroidClass(), "showBanner", {gravity}); }
void AdHelper::HideBanner() { AndroidHelper::CallAndroidStatic(AndroidClass(), "hideBanner"); }
void AdHelper::ShowVideo(const std::string& situation) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "showVideo", {situation});
}
void AdHelper::ShowOptimizedInter(const std::string& situation) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "showOptimizedInter", {situation});
}
void AdHelper::ShowInterstitial(const std::string& situation) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "showInterstitial", {situation});
}
void AdHelper::ShowVideoInterstitial(const std::string&) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "showVideoInterstitial");
}
void AdHelper::ShowNative(const std::string& situation) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "showNative", {situation});
}

}  // namespace VektaFramework
