package com.vekta.test;

import com.vekta.engine.NativeMessages;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** What the plugin doubles were called with, read back by the native test. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    public static volatile boolean bannerReady = true;
    public static volatile String deviceData = "";

    private CallLog() {}

    public static synchronized void add(String line) {
        calls.add(line);
    }

    /** Every call since the last drain, one per line. */
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Sends a report from a new thread and waits for that thread, as the plugin's callbacks do. */
    public static void reportFromThread(final String object, final String method, final String argument) {
        Thread t = new Thread(() -> NativeMessages.send(object, method, argument), "plugin-callback");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static String echo(String s) {
        return s;
    }

    /** Code units of a text, to check what crossed the bridge. */
    public static String units(String s) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            if (i > 0) b.append(' ');
            b.append(Integer.toHexString(s.charAt(i)));
        }
        return b.toString();
    }

    public static String describe(Object o) {
        if (!(o instanceof Map)) return o == null ? "null" : o.getClass().getName();
        return o.getClass().getName() + new TreeMap<Object, Object>((Map<?, ?>) o).toString();
    }

    public static void setActivity(boolean present) {
        GameActivity.currentActivity = present ? new GameActivity() : null;
    }

    public static void setDeviceData(String json) {
        deviceData = json;
    }

    public static void setBannerReady(boolean ready) {
        bannerReady = ready;
    }
}
