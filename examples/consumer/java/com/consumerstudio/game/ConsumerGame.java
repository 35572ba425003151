// The game's Java class, in the app's own class loader as an Activity is on a phone: it loads the game's
// native library, whose JNI_OnLoad hands the VM to the native side, and runs the game there.
package com.consumerstudio.game;

public final class ConsumerGame {
    private ConsumerGame() {}

    /** Plays one rewarded video on this thread; 0 when exactly one reward was paid. */
    static native int run();

    /** Loads the native library at {@code libraryPath} (a phone calls System.loadLibrary) and plays. */
    public static int play(String libraryPath) {
        System.load(libraryPath);
        return run();
    }
}
