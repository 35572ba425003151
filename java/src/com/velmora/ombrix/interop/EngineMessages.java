// The engine's named-message facility as Java sees it: send a string to a method of a named scene object.
// The host registers the native side; delivery happens later on the engine's main thread.
package com.velmora.ombrix.interop;

public final class EngineMessages {
    private EngineMessages() {}

    /** Queues {@code payload} for method {@code method} of the scene object named {@code objectName}. Any thread. */
    public static native void sendMessage(String objectName, String method, String payload);
}
