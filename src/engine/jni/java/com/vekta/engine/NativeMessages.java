package com.vekta.engine;

/** The plugin's way back into the game: a report for the named manager object, from any thread. */
public final class NativeMessages {
    private NativeMessages() {}

    /** Queues the report; the game delivers it on its main thread at the start of the next frame. */
    public static native void send(String object, String method, String argument);
}
