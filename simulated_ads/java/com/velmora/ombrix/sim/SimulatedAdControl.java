// The control surface of the simulated advertising library, for tests and the desktop program.
// Every method is thread-safe; settings hold until changed or until reset().
package com.velmora.ombrix.sim;

import com.velmora.ombrix.VelmoraOmbrixBridge;

public final class SimulatedAdControl {
    private SimulatedAdControl() {}

    private static SimulatedAdLibrary lib() {
        return SimulatedAdLibrary.get();
    }

    /** Back to defaults (every slot fills, 30 ms latency, 1500 ms adverts that close at their end, a 2 s
     *  interstitial close delay, rewards verified); a successful
     *  initialisation stays in force. */
    /** Makes this library the one the app's bridge class calls. */
    public static void install() { VelmoraOmbrixBridge.useLibrary(lib()); }

    /** Back to defaults, this library again the one the bridge class calls. */
    public static void reset() {
        install();
        lib().reset();
    }

    public static void setLoadLatencyMillis(long millis) { lib().setLoadLatency(millis); }
    public static void setAdDurationMillis(long millis) { lib().setAdDuration(millis); }
    public static void setRewardVerified(boolean verified) { lib().setRewardVerified(verified); }
    public static void setClickOnShow(boolean click) { lib().setClickOnShow(click); }
    /** Shown adverts are skipped: show, (click), skip, close, and no reward. */
    public static void setSkipOnShow(boolean skip) { lib().setSkipOnShow(skip); }
    /** True (the default): adverts close themselves at their end, as tests want. False: as on a phone, the
     *  player closes a reward video (after its reward) or an interstitial; a splash still closes itself
     *  and a banner stays until destroyed. */
    public static void setCloseAtEnd(boolean close) { lib().setCloseAtEnd(close); }
    /** True: when the player closes a watched reward video, the close is sent first and the earned reward
     *  right after it (default false: the reward at the video's end, before the close). */
    public static void setCloseBeforeReward(boolean first) { lib().setCloseBeforeReward(first); }
    /** False: an advert leaves the screen when closed but its close event is never sent (default true). */
    public static void setReportClose(boolean report) { lib().setReportClose(report); }
    /** How long an interstitial shows before its close control is offered (default 2000 ms). */
    public static void setInterstitialCloseDelayMillis(long millis) { lib().setInterstitialCloseDelay(millis); }
    /** A shown advert stays valid (isAdValid) this long into its show, time in the background not
     *  counted, then reports itself invalid while it still plays (default 0: invalid once shown). */
    public static void setInvalidAfterMillis(long millis) { lib().setInvalidAfter(millis); }
    /** With setCloseBeforeReward: the held reward comes this long after the close, as a reward verified
     *  on a server does (default 0: right after it). */
    public static void setRewardAfterCloseMillis(long millis) { lib().setRewardAfterClose(millis); }

    /** The player presses the close control of the full-screen advert on screen; false when it is not
     *  on screen or its close control is not offered yet. */
    public static boolean pressClose(String handleId) { return lib().pressClose(handleId); }
    /** The player taps a shown advert (the full-screen card or a banner): its click, and the advertised
     *  game's store page opens over everything; false when it is not shown. */
    public static boolean pressAdvert(String handleId) { return lib().pressAdvert(handleId); }
    /** The player comes back from the store page; false when none is open. */
    public static boolean closeStorePage() { return lib().closeStorePage(); }
    /** The app goes to the background (true) or comes back: full-screen adverts pause and go on. */
    public static void setPaused(boolean paused) { lib().setPaused(paused); }
    /** What is on screen, as JSON (see SimulatedAdLibrary.screenState). */
    public static String screenState() { return lib().screenState(); }

    /** The version text getSdkVersion answers; null makes it answer null. */
    public static void setSdkVersion(String version) { lib().setSdkVersion(version); }

    public static void setSlotFill(long spaceId) { lib().setSlot(spaceId, SimulatedAdLibrary.FILL); }
    public static void setSlotNoFill(long spaceId) { lib().setSlot(spaceId, SimulatedAdLibrary.NO_FILL); }

    /** Loads of the slot fail with this code and message (either may be null). */
    public static void setSlotFailure(long spaceId, String code, String message) {
        lib().setSlot(spaceId, new SimulatedAdLibrary.SlotOutcome(false, code, message));
    }

    /** How slots without an outcome of their own answer (every slot fills by default). */
    public static void setDefaultSlotFill() { lib().setDefaultSlot(SimulatedAdLibrary.FILL); }
    public static void setDefaultSlotNoFill() { lib().setDefaultSlot(SimulatedAdLibrary.NO_FILL); }
    public static void setDefaultSlotFailure(String code, String message) {
        lib().setDefaultSlot(new SimulatedAdLibrary.SlotOutcome(false, code, message));
    }

    /** The next load answers this handle id (null, empty or an id already used) and starts no load when empty. */
    public static void answerNextLoadWith(String handleId) { lib().answerNextLoadWith(handleId); }

    /** The next call of {@code method} (any method when null) throws IllegalStateException(message). */
    public static void injectException(String method, String message) { lib().injectException(method, message); }

    /** Switches the clock to one that moves only by advanceClock (the game's clock), or back to real time. */
    public static void useManualClock(boolean manual) { lib().scheduler.setManual(manual); }

    /** Manual clock: moves it on and returns once every outcome and event due by then has been sent. */
    public static void advanceClock(long millis) { lib().scheduler.advance(millis); }

    /** Sends the event {@code eventName} for {@code handleId} from a worker thread (after the next advance
     *  when the clock is manual). */
    public static void emitEvent(String handleId, String adType, String eventName) {
        lib().emitEvent(handleId, adType, eventName);
    }

    public static long nowMillis() { return lib().scheduler.now(); }

    public static int callCount(String method) { return lib().callCount(method); }
    public static int eventCount(String eventName) { return lib().eventCount(eventName); }
    public static boolean isInitialized() { return lib().isInitialized(); }
    /** Adverts loading or ready to show. */
    public static int liveAdCount() { return lib().liveAdCount(); }
    /** The last initialize call's 11 arguments as a JSON array (null arguments as JSON null). */
    public static String lastInitArguments() { return lib().lastInitArguments(); }
    public static String lastLoadPayload() { return lib().lastLoadPayload(); }
    /** The handle id the last load answered. */
    public static String lastLoadHandle() { return lib().lastLoadHandle(); }
    public static String lastShowHandle() { return lib().lastShowHandle(); }
    public static String lastShowOptions() { return lib().lastShowOptions(); }
}
