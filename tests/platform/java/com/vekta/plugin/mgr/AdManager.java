package com.vekta.plugin.mgr;

import com.vekta.test.CallLog;

/** Test double of the plugin's advert class: logs each call; a video is watched to its end. */
public final class AdManager {
    private AdManager() {}

    public static boolean isBannerReady() { CallLog.add("AdManager.isBannerReady()"); return CallLog.bannerReady; }
    public static boolean isVideoReady() { CallLog.add("AdManager.isVideoReady()"); return true; }
    public static void showSplash() { CallLog.add("AdManager.showSplash()"); }
    public static void showHotSplash() { CallLog.add("AdManager.showHotSplash()"); }
    public static void showBanner(int gravity) { CallLog.add("AdManager.showBanner(" + gravity + ")"); }
    public static void hideBanner() { CallLog.add("AdManager.hideBanner()"); }
    public static void showInterstitial(String s) { CallLog.add("AdManager.showInterstitial(" + s + ")"); }
    public static void showOptimizedInter(String s) { CallLog.add("AdManager.showOptimizedInter(" + s + ")"); }
    public static void showVideoInterstitial() { CallLog.add("AdManager.showVideoInterstitial()"); }
    public static void showNative(String s) { CallLog.add("AdManager.showNative(" + s + ")"); }

    public static void showVideo(String situation) {
        CallLog.add("AdManager.showVideo(" + situation + ")");
        CallLog.reportFromThread("AdManager", "OnAdShow", "Video");
        CallLog.reportFromThread("AdManager", "OnAdShowEnd", "Video");
        CallLog.reportFromThread("AdManager", "OnAdClose", "Video");
    }
}
