// A stand-in for the device's native advertising library: initialisation, loads answered with a handle id
// at once and an outcome later on a worker thread, shows that play an advert's events, and a control
// surface (SimulatedAdControl) for tests and the desktop program. Events go out through the engine's
// named messages to the advertising layer's receiver object. What is on screen (the topmost full-screen
// advert and any banners) is readable as JSON for the desktop side that draws it, which sends the
// player's presses back (close, click), so every event comes from here as it would on a phone.
package com.velmora.ombrix.sim;

import com.velmora.ombrix.NativeAdLibrary;
import com.velmora.ombrix.VelmoraOmbrixBridge.LoadListener;
import com.velmora.ombrix.interop.EngineMessages;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicLong;
import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;

public final class SimulatedAdLibrary implements NativeAdLibrary {
    static final String RECEIVER_OBJECT = "VelmoraAdEventReceiver";
    static final String RECEIVER_METHOD = "OnNativeEvent";
    static final String DEFAULT_VERSION = "velmora-sim 3.2.0";

    /** How a slot answers a load. */
    static final class SlotOutcome {
        final boolean fill;
        final String code;
        final String message;

        SlotOutcome(boolean fill, String code, String message) {
            this.fill = fill;
            this.code = code;
            this.message = message;
        }
    }

    static final SlotOutcome FILL = new SlotOutcome(true, null, null);
    static final SlotOutcome NO_FILL = new SlotOutcome(false, "no_fill", "No ad available");
    // After the outcomes above: static fields start in the order written, and the constructor uses them.
    private static final SimulatedAdLibrary INSTANCE = new SimulatedAdLibrary();

    private enum AdState { LOADING, READY, FAILED, SHOWN, DESTROYED }

    private static final class SimAd {
        final String handleId;
        final String kind;
        final String rewardName;
        final int rewardAmount;
        long spaceId;
        int width;
        int height;
        AdState state = AdState.LOADING;
        // Set when shown; guarded by the library.
        long shownAt;
        long durationMillis;
        long validMillis;  // how long into its show isAdValid still answers true
        int baseline = 1;
        int offset;
        boolean rewarded;
        // Earned but held back for the close (the close-first order).
        boolean rewardOwed;
        boolean closed;

        SimAd(String handleId, String kind, String rewardName, int rewardAmount) {
            this.handleId = handleId;
            this.kind = kind;
            this.rewardName = rewardName;
            this.rewardAmount = rewardAmount;
        }

        boolean fullScreen() { return !kind.equals("banner"); }
        boolean rewardVideo() { return kind.equals("reward_video"); }
    }

    final SimScheduler scheduler = new SimScheduler();
    private final AtomicLong nextHandle = new AtomicLong(1);
    private final Map<String, SimAd> ads = new HashMap<>();
    private final Map<Long, SlotOutcome> slots = new HashMap<>();
    private SlotOutcome defaultSlot;  // slots without an outcome of their own
    private final Map<String, Integer> calls = new HashMap<>();
    private final Map<String, Integer> events = new HashMap<>();

    // Behaviour set through SimulatedAdControl; guarded by this.
    private boolean initialized;
    private long loadLatencyMillis;
    private long adDurationMillis;
    private boolean rewardVerified;
    private boolean clickOnShow;
    private boolean skipOnShow;
    private boolean closeAtEnd;
    private boolean closeBeforeReward;
    private boolean reportClose;
    private long interstitialCloseDelayMillis;
    private long invalidAfterMillis;      // a shown advert stays valid this long into its show
    private long rewardAfterCloseMillis;  // the close-first order's reward comes this long after the close
    private String storePage;  // the advert whose store page a click opened over everything, or null
    // Full-screen adverts on screen, the topmost last (a second one shown over a first covers it).
    private final List<SimAd> onScreen = new ArrayList<>();
    private String sdkVersion;
    private boolean forceNextHandle;
    private String forcedHandle;
    private String injectMethod;
    private String injectMessage;
    private boolean injectArmed;
    private String lastInitArguments;
    private String lastLoadPayload;
    private String lastLoadHandle;
    private String lastShowHandle;
    private String lastShowOptions;
    // While the app is in the background its full-screen adverts stand still, as a phone pauses an
    // advert's video: the clock time the pause began, or -1 while they play.
    private long pausedAt = -1;
    private final List<SimAd> paused = new ArrayList<>();  // their work is held by the scheduler
    // The SCREEN_REVISION host word moves on whenever screenState's text changes other than by the clock,
    // so the side that draws it reads a new state only then instead of every frame. Moved under this.
    private static void screenChanged() {
        HostWords.set(HostWords.SCREEN_REVISION, HostWords.get(HostWords.SCREEN_REVISION) + 1);
    }

    private SimulatedAdLibrary() {
        resetLocked();
    }

    public static SimulatedAdLibrary get() {
        return INSTANCE;
    }

    /** Back to the default behaviour; an initialisation that succeeded stays, as it would in the library. */
    synchronized void reset() {
        scheduler.clear();
        boolean wasInitialized = initialized;
        resetLocked();
        initialized = wasInitialized;
    }

    private void resetLocked() {
        ads.clear();
        slots.clear();
        defaultSlot = FILL;
        calls.clear();
        events.clear();
        initialized = false;
        loadLatencyMillis = 30;
        adDurationMillis = 1500;
        rewardVerified = true;
        clickOnShow = false;
        skipOnShow = false;
        closeAtEnd = true;
        closeBeforeReward = false;
        reportClose = true;
        interstitialCloseDelayMillis = 2000;
        invalidAfterMillis = 0;
        rewardAfterCloseMillis = 0;
        storePage = null;
        onScreen.clear();
        screenChanged();
        sdkVersion = DEFAULT_VERSION;
        forceNextHandle = false;
        forcedHandle = null;
        injectArmed = false;
        lastInitArguments = null;
        lastLoadPayload = null;
        lastLoadHandle = null;
        lastShowHandle = null;
        lastShowOptions = null;
        pausedAt = -1;
        paused.clear();
    }

    // ---- control surface (used by SimulatedAdControl) ----

    synchronized void setLoadLatency(long millis) { loadLatencyMillis = Math.max(0, millis); }
    synchronized void setAdDuration(long millis) { adDurationMillis = Math.max(0, millis); }
    synchronized void setRewardVerified(boolean value) { rewardVerified = value; }
    synchronized void setClickOnShow(boolean value) { clickOnShow = value; }
    synchronized void setSkipOnShow(boolean value) { skipOnShow = value; }
    synchronized void setCloseAtEnd(boolean value) { closeAtEnd = value; }
    synchronized void setCloseBeforeReward(boolean value) { closeBeforeReward = value; }
    synchronized void setReportClose(boolean value) { reportClose = value; }
    synchronized void setInterstitialCloseDelay(long millis) { interstitialCloseDelayMillis = Math.max(0, millis); }
    synchronized void setInvalidAfter(long millis) { invalidAfterMillis = Math.max(0, millis); }
    synchronized void setRewardAfterClose(long millis) { rewardAfterCloseMillis = Math.max(0, millis); }
    synchronized void setSdkVersion(String version) { sdkVersion = version; }
    synchronized void setSlot(long spaceId, SlotOutcome outcome) { slots.put(spaceId, outcome); }
    synchronized void setDefaultSlot(SlotOutcome outcome) { defaultSlot = outcome; }

    synchronized void answerNextLoadWith(String handleId) {
        forceNextHandle = true;
        forcedHandle = handleId;
    }

    synchronized void injectException(String method, String message) {
        injectArmed = true;
        injectMethod = method;
        injectMessage = message;
    }

    synchronized int callCount(String method) { return calls.getOrDefault(method, 0); }
    synchronized int eventCount(String eventName) { return events.getOrDefault(eventName, 0); }
    synchronized String lastInitArguments() { return lastInitArguments; }
    synchronized String lastLoadPayload() { return lastLoadPayload; }
    synchronized String lastLoadHandle() { return lastLoadHandle; }
    synchronized String lastShowHandle() { return lastShowHandle; }
    synchronized String lastShowOptions() { return lastShowOptions; }
    synchronized boolean isInitialized() { return initialized; }

    /** The app goes to the background (true) or comes back: the full-screen adverts on screen, and any
     *  shown meanwhile, stop their countdown and events, and go on from where they stood. */
    synchronized void setPaused(boolean pause) {
        if (pause == (pausedAt >= 0)) return;
        long now = scheduler.now();
        if (pause) {
            pausedAt = now;
            for (SimAd ad : onScreen) holdLocked(ad);
        } else {
            for (SimAd ad : paused) {
                ad.shownAt += now - pausedAt;
                scheduler.release(ad.handleId);
            }
            paused.clear();
            pausedAt = -1;
        }
        screenChanged();
    }

    private void holdLocked(SimAd ad) {
        scheduler.hold(ad.handleId);
        paused.add(ad);
    }

    /** The clock of what plays on screen: it stands still while paused. */
    private long playClockLocked() {
        return pausedAt >= 0 ? pausedAt : scheduler.now();
    }

    synchronized int liveAdCount() {
        int live = 0;
        for (SimAd ad : ads.values()) {
            if (ad.state == AdState.LOADING || ad.state == AdState.READY) live++;
        }
        return live;
    }

    // ---- the library's own calls ----

    /** Counts the call and throws the injected failure if one is armed for it. */
    private void enter(String method) {
        calls.merge(method, 1, Integer::sum);
        if (injectArmed && (injectMethod == null || injectMethod.equals(method))) {
            injectArmed = false;
            throw new IllegalStateException(injectMessage);
        }
    }

    @Override
    public boolean initialize(String appId, String channel, String subChannel, boolean enableLog,
            String mediaName, String mediaKey, String platformClientId, String configJson, boolean shakeEnabled,
            String mediaVersion, String aggregationChannel) {
        return initialize(new Object[] {appId, channel, subChannel, enableLog, mediaName, mediaKey,
                platformClientId, configJson, shakeEnabled, mediaVersion, aggregationChannel});
    }

    public synchronized boolean initialize(Object[] arguments) {
        enter("initialize");
        JSONArray recorded = new JSONArray();
        for (Object argument : arguments) recorded.put(argument == null ? JSONObject.NULL : argument);
        lastInitArguments = recorded.toString();
        for (Object argument : arguments) {
            if (argument == null) throw new NullPointerException("initialize: argument is null");
        }
        String appId = (String) arguments[0];
        String mediaKey = (String) arguments[5];
        String configJson = (String) arguments[7];
        if (appId.isEmpty() || mediaKey.isEmpty()) return false;
        if (!configJson.isEmpty()) {
            try {
                new JSONObject(configJson);
            } catch (JSONException badConfig) {
                return false;
            }
        }
        initialized = true;
        return true;
    }

    @Override
    public synchronized void requestPermissionIfNeeded() {
        enter("requestPermissionIfNeeded");
    }

    @Override
    public synchronized String getSdkVersion() {
        enter("getSdkVersion");
        return sdkVersion;
    }

    @Override
    public String load(String kind, JSONObject payload, LoadListener listener) {
        return load(LOAD_METHODS.getOrDefault(kind, "load"), kind, payload, listener);
    }

    /** The bridge class's load method of each kind, under which calls are counted. */
    private static final Map<String, String> LOAD_METHODS = Map.of("reward_video", "loadRewardVideoAd",
            "interstitial", "loadInterstitialAd", "banner", "loadBannerAd", "splash", "loadSplashAd");

    public synchronized String load(String method, String kind, JSONObject payload, LoadListener listener) {
        enter(method);
        if (listener == null) throw new IllegalArgumentException(method + ": listener is null");
        lastLoadPayload = payload == null ? null : payload.toString();
        String handleId = forceNextHandle ? forcedHandle : kind + "-" + nextHandle.getAndIncrement();
        forceNextHandle = false;
        lastLoadHandle = handleId;
        if (handleId == null || handleId.isEmpty()) return handleId;

        long spaceId = payload == null ? 0 : payload.optLong("space_id", 0);
        String rewardName = payload == null ? "" : payload.optString("reward_name", "");
        int rewardAmount = payload == null ? 0 : payload.optInt("reward_amount", 0);
        SimAd ad = new SimAd(handleId, kind, rewardName, rewardAmount);
        ad.spaceId = spaceId;
        ad.width = payload == null ? 0 : payload.optInt("express_width", 0);
        ad.height = payload == null ? 0 : payload.optInt("express_height", 0);
        ads.put(handleId, ad);
        SlotOutcome outcome = !initialized ? new SlotOutcome(false, "not_initialized", "SDK is not initialized")
                : spaceId <= 0 ? new SlotOutcome(false, "invalid_space_id", "Missing or invalid space_id")
                : slots.getOrDefault(spaceId, defaultSlot);
        scheduler.schedule(handleId, loadLatencyMillis, () -> deliverOutcome(ad, outcome, listener));
        return handleId;
    }

    private void deliverOutcome(SimAd ad, SlotOutcome outcome, LoadListener listener) {
        synchronized (this) {
            if (ad.state == AdState.LOADING) ad.state = outcome.fill ? AdState.READY : AdState.FAILED;
        }
        // Outside the lock: the listener calls into the game, which may call back into the library.
        if (outcome.fill) {
            listener.onSuccess();
        } else {
            listener.onError(outcome.code, outcome.message);
        }
    }

    @Override
    public synchronized boolean showAd(String handleId, JSONObject options) {
        enter("showAd");
        lastShowHandle = handleId;
        lastShowOptions = options == null ? null : options.toString();
        SimAd ad = handleId == null ? null : ads.get(handleId);
        if (ad == null || ad.state != AdState.READY) return false;
        ad.state = AdState.SHOWN;
        ad.shownAt = playClockLocked();
        ad.durationMillis = adDurationMillis;
        ad.validMillis = invalidAfterMillis;
        if (options != null) {
            ad.baseline = options.optInt("banner_baseline", 1);
            ad.offset = options.optInt("banner_offset", 0);
        }
        if (ad.fullScreen()) {
            if (pausedAt >= 0) holdLocked(ad);  // it starts when the app comes back
            onScreen.add(ad);
        }
        screenChanged();
        scheduleShowEvents(ad);
        return true;
    }

    /** An advert's events in the order a real one sends them: show, (click), then at its end the reward of
     *  a reward video, and the close of a splash (always) or of any advert when closeAtEnd is set; without
     *  it the player closes the advert (pressClose). With closeBeforeReward the earned reward is held back
     *  and sent right after the close; without reportClose the close is never sent. */
    private void scheduleShowEvents(SimAd ad) {
        long duration = ad.durationMillis;
        scheduleEvent(ad, "show", 0, null);
        if (clickOnShow) scheduleEvent(ad, "click", duration / 4, null);
        if (skipOnShow) {
            scheduler.schedule(ad.handleId, duration / 2, () -> {
                if (finish(ad)) sendClosing(ad, true);
            });
            return;
        }
        if (ad.rewardVideo()) {
            scheduler.schedule(ad.handleId, duration, () -> {
                synchronized (this) {
                    if (ad.closed) return;
                    ad.rewarded = true;
                    ad.rewardOwed = closeBeforeReward;
                    screenChanged();
                    if (ad.rewardOwed) return;
                }
                sendEvent(ad, "reward", rewardData(ad));
            });
        }
        if (closeAtEnd || ad.kind.equals("splash")) {
            scheduler.schedule(ad.handleId, duration, () -> {
                if (finish(ad)) sendClosing(ad, false);
            });
        }
    }

    /** Takes the advert off the screen once; false when it already was (closed or destroyed). */
    private synchronized boolean finish(SimAd ad) {
        if (ad.closed) return false;
        ad.closed = true;
        onScreen.remove(ad);
        screenChanged();
        return true;
    }

    private void sendClosing(SimAd ad, boolean skipped) {
        boolean close;
        boolean owed;
        long rewardDelay;
        synchronized (this) {
            close = reportClose;
            owed = ad.rewardOwed;
            ad.rewardOwed = false;
            rewardDelay = rewardAfterCloseMillis;
        }
        if (skipped) sendEvent(ad, "skip", null);
        if (close) sendEvent(ad, "close", null);
        if (!owed) return;
        // A reward verified on a server comes whenever the server answers, the app in front or not.
        if (rewardDelay > 0) scheduleEvent(ad, "reward", rewardDelay, rewardData(ad));
        else sendEvent(ad, "reward", rewardData(ad));
    }

    private boolean endedLocked(SimAd ad, long now) {
        return now - ad.shownAt >= ad.durationMillis;
    }

    private boolean closableLocked(SimAd ad, long now) {
        if (ad.kind.equals("interstitial")) return now - ad.shownAt >= interstitialCloseDelayMillis;
        return ad.fullScreen();
    }

    // ---- the player's presses on what is drawn ----

    /** The player closes the full-screen advert {@code handleId}: a reward video or splash closed before
     *  its end is skipped (skip, close, no reward); otherwise it closes. False when it is not on screen or
     *  its close control is not offered yet. */
    synchronized boolean pressClose(String handleId) {
        SimAd ad = shownFullScreen(handleId);
        long now = playClockLocked();
        if (ad == null || !closableLocked(ad, now)) return false;
        boolean early = !ad.kind.equals("interstitial") && !ad.rewarded && !endedLocked(ad, now);
        finish(ad);
        scheduler.schedule(ad.handleId, 0, () -> sendClosing(ad, early));
        return true;
    }

    private SimAd shownFullScreen(String handleId) {
        for (SimAd shown : onScreen) {
            if (shown.handleId.equals(handleId)) return shown;
        }
        return null;
    }

    /** The player taps the advert itself (the full-screen card or a banner): "click". */
    synchronized boolean pressAdvert(String handleId) {
        SimAd ad = handleId == null ? null : ads.get(handleId);
        if (ad == null || ad.state != AdState.SHOWN || ad.closed) return false;
        scheduleEvent(ad, "click", 0, null);
        // As on a phone, the click opens the advertised game's page in the store, over everything.
        storePage = handleId;
        screenChanged();
        return true;
    }

    /** The player comes back from the store page; false when none is open. */
    synchronized boolean closeStorePage() {
        if (storePage == null) return false;
        storePage = null;
        screenChanged();
        return true;
    }

    /** What is on screen, for the side that draws it (the same text while nothing changes): {"fullScreen": the topmost full-screen advert
     *  {handle, kind, slot, durationMillis, elapsedMillis, rewarded, rewardVerified, closable, and a reward video's
     *  rewardName and rewardAmount} when one shows, "banners": [{handle, slot, width,
     *  height, baseline, offset}], and "storePage": the handle of the advert whose store page is open}. */
    synchronized String screenState() {
        long now = playClockLocked();
        try {
            JSONObject state = new JSONObject();
            if (!onScreen.isEmpty()) {
                SimAd top = onScreen.get(onScreen.size() - 1);
                JSONObject full = new JSONObject();
                full.put("handle", top.handleId);
                full.put("kind", top.kind);
                full.put("slot", top.spaceId);
                full.put("durationMillis", top.durationMillis);
                full.put("elapsedMillis", Math.max(0, now - top.shownAt));
                full.put("rewarded", top.rewarded);
                full.put("rewardVerified", rewardVerified);
                if (top.rewardVideo()) {
                    full.put("rewardName", top.rewardName);
                    full.put("rewardAmount", top.rewardAmount);
                }
                full.put("closable", closableLocked(top, now));
                state.put("fullScreen", full);
            }
            JSONArray banners = new JSONArray();
            for (SimAd ad : ads.values()) {
                if (ad.fullScreen() || ad.state != AdState.SHOWN || ad.closed) continue;
                JSONObject banner = new JSONObject();
                banner.put("handle", ad.handleId);
                banner.put("slot", ad.spaceId);
                banner.put("width", ad.width);
                banner.put("height", ad.height);
                banner.put("baseline", ad.baseline);
                banner.put("offset", ad.offset);
                banners.put(banner);
            }
            state.put("banners", banners);
            if (storePage != null) state.put("storePage", storePage);
            return state.toString();
        } catch (JSONException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    private JSONObject rewardData(SimAd ad) {
        try {
            JSONObject data = new JSONObject();
            data.put("rewardVerify", rewardVerified);
            data.put("rewardAmount", ad.rewardAmount);
            data.put("rewardName", ad.rewardName);
            data.put("code", rewardVerified ? 0 : 40001);
            data.put("message", rewardVerified ? "" : "reward not verified");
            return data;
        } catch (JSONException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    private void scheduleEvent(SimAd ad, String eventName, long delayMillis, JSONObject data) {
        scheduler.schedule(ad.handleId, delayMillis, () -> {
            synchronized (this) {
                if (ad.state == AdState.DESTROYED) return;
            }
            sendEvent(ad, eventName, data);
        });
    }

    /** Sends one event for any handle id from the handle's worker thread, as the library would. */
    void emitEvent(String handleId, String kind, String eventName) {
        SimAd ad = new SimAd(handleId, kind, "", 0);
        scheduler.schedule(handleId, 0, () -> sendEvent(ad, eventName, null));
    }

    private void sendEvent(SimAd ad, String eventName, JSONObject data) {
        String payload;
        try {
            JSONObject event = new JSONObject();
            event.put("handle", ad.handleId);
            event.put("eventName", eventName);
            event.put("adType", ad.kind);
            if (data != null) event.put("data", data);
            payload = event.toString();
        } catch (JSONException impossible) {
            throw new IllegalStateException(impossible);
        }
        synchronized (this) {
            events.merge(eventName, 1, Integer::sum);
        }
        EngineMessages.sendMessage(RECEIVER_OBJECT, RECEIVER_METHOD, payload);
    }

    @Override
    public synchronized void destroyAd(String handleId) {
        enter("destroyAd");
        SimAd ad = handleId == null ? null : ads.remove(handleId);
        if (ad == null) return;
        // A destroyed advert leaves the screen and sends nothing more.
        ad.state = AdState.DESTROYED;
        finish(ad);
    }

    @Override
    public synchronized boolean isAdValid(String handleId) {
        enter("isAdValid");
        SimAd ad = handleId == null ? null : ads.get(handleId);
        if (ad == null) return false;
        // A shown advert is valid only while its show is younger than validMillis (0 by default: never).
        return ad.state == AdState.READY
                || (ad.state == AdState.SHOWN && !ad.closed && playClockLocked() - ad.shownAt < ad.validMillis);
    }
}
