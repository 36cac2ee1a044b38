package com.vekta.plugin.mgr;

import com.vekta.test.CallLog;

/** Test double of the plugin's analytics class. */
public final class TrackManager {
    private TrackManager() {}

    public static void track(String json) { CallLog.add("TrackManager.track(" + json + ")"); }
    public static void userSet(String json) { CallLog.add("TrackManager.userSet(" + json + ")"); }
    public static void userAdd(String json) { CallLog.add("TrackManager.userAdd(" + json + ")"); }
}
