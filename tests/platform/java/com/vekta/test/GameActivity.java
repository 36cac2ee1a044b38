package com.vekta.test;

import java.util.Arrays;

/** Stands in for the engine's activity class with its static currentActivity. */
public class GameActivity {
    public static GameActivity currentActivity;

    public void StartVibrator(long[] pattern, int repeat) {
        CallLog.add("activity.StartVibrator(" + Arrays.toString(pattern) + "," + repeat + ")");
    }
}
