package com.vekta.plugin.mgr;

import com.vekta.test.CallLog;

/** Test double of the plugin's platform class. */
public final class PlatformManager {
    private PlatformManager() {}

    public static void login(int type) {
        CallLog.add("PlatformManager.login(" + type + ")");
        CallLog.reportFromThread("PlatformManager", "OnLogin", "{\"type\":" + type + ",\"id\":\"wx-\u5c0f\u660e\"}");
    }
    public static void logout() { CallLog.add("PlatformManager.logout()"); }
    public static void doBilling(String iapId) {
        CallLog.add("PlatformManager.doBilling(" + iapId + ")");
        CallLog.reportFromThread("PlatformManager", iapId.startsWith("fail") ? "OnBillingFailed" : "OnBillingSuccess", iapId);
    }
    public static String getData() { CallLog.add("PlatformManager.getData()"); return CallLog.deviceData; }
    public static void setData(String key, int value) { CallLog.add("PlatformManager.setData(" + key + ",int " + value + ")"); }
    public static void setData(String key, String value) { CallLog.add("PlatformManager.setData(" + key + ",String " + value + ")"); }
    public static void goGameCenter() { CallLog.add("PlatformManager.goGameCenter()"); }
    public static void goComment() { CallLog.add("PlatformManager.goComment()"); }
    public static void showUserAgreement() { CallLog.add("PlatformManager.showUserAgreement()"); }
    public static void showPrivacyPolicy() { CallLog.add("PlatformManager.showPrivacyPolicy()"); }
    public static void onBackPressed() { CallLog.add("PlatformManager.onBackPressed()"); }
    public static void hideLoadingView() { CallLog.add("PlatformManager.hideLoadingView()"); }

    public static void showToast(String msg) {
        if (msg.equals("boom")) throw new IllegalStateException("toast failed");
        CallLog.add("PlatformManager.showToast(" + msg + ")");
    }
}
