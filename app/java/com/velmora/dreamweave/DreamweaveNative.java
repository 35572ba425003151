// The game as an app's activity starts it: main loads libdreamweave.so from this class (so the library's
// Java lookups go through the app's class loader) and runs the program on the calling thread; the
// life-cycle calls forward what the activity hears to the running program.
package com.velmora.dreamweave;

import java.util.ArrayList;
import java.util.List;

public final class DreamweaveNative {
    // The order of ombrix::AppLifecycleEvent.
    private static final int PAUSE = 0;
    private static final int RESUME = 1;
    private static final int BACK = 2;
    private static final int DESTROY = 3;

    private static final Object lock = new Object();
    private static boolean loaded;
    // Events that came before the library was loaded, handed over as it loads.
    private static final List<Integer> early = new ArrayList<>();

    private DreamweaveNative() {}

    /** Loads the library at libraryPath (once per process) and runs the program with args (the
     *  program's command line without its name) on this thread; answers its exit status. */
    public static int main(String libraryPath, String[] args) {
        synchronized (lock) {
            if (!loaded) {
                System.load(libraryPath);
                loaded = true;
                for (int event : early) postLifecycleEvent(event);
                early.clear();
            }
        }
        return run(libraryPath, args);
    }

    /** The app went to the background: the save is written, the music and a shown advert pause. Any thread. */
    public static void onPause() { post(PAUSE); }

    /** The app is back in the foreground. Any thread. */
    public static void onResume() { post(RESUME); }

    /** The back key. Any thread. */
    public static void onBackPressed() { post(BACK); }

    /** The app ends: the program quits the normal way, with its last save, and main returns. Any thread. */
    public static void onDestroy() { post(DESTROY); }

    private static void post(int event) {
        synchronized (lock) {
            if (loaded) postLifecycleEvent(event);
            else early.add(event);
        }
    }

    private static native int run(String libraryPath, String[] args);

    private static native void postLifecycleEvent(int event);
}
