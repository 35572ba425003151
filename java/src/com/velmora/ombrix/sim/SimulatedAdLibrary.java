// A stand-in for the device's native advertising library: initialisation, loads answered with a handle id
// at once and an outcome later on a worker thread, shows that play an advert's events, and a control
// surface (SimulatedAdControl) for tests and the desktop program. Events go out through the engine's
// named messages to the advertising layer's receiver object.
package com.velmora.ombrix.sim;

import com.velmora.ombrix.VelmoraOmbrixBridge.LoadListener;
import com.velmora.ombrix.interop.EngineMessages;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.atomic.AtomicLong;
import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;

public final class SimulatedAdLibrary {
    static final String RECEIVER_OBJECT = "VelmoraAdEventReceiver";
    static final String RECEIVER_METHOD = "OnNativeEvent";
    static final String DEFAULT_VERSION = "velmora-sim 3.2.0";

    private static final SimulatedAdLibrary INSTANCE = new SimulatedAdLibrary();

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

    private enum AdState { LOADING, READY, FAILED, SHOWN, DESTROYED }

    private static final class SimAd {
        final String handleId;
        final String kind;
        final String rewardName;
        final int rewardAmount;
        AdState state = AdState.LOADING;

        SimAd(String handleId, String kind, String rewardName, int rewardAmount) {
            this.handleId = handleId;
            this.kind = kind;
            this.rewardName = rewardName;
            this.rewardAmount = rewardAmount;
        }
    }

    final SimScheduler scheduler = new SimScheduler();
    private final AtomicLong nextHandle = new AtomicLong(1);
    private final Map<String, SimAd> ads = new HashMap<>();
    private final Map<Long, SlotOutcome> slots = new HashMap<>();
    private final Map<String, Integer> calls = new HashMap<>();
    private final Map<String, Integer> events = new HashMap<>();

    // Behaviour set through SimulatedAdControl; guarded by this.
    private boolean initialized;
    private long loadLatencyMillis;
    private long adDurationMillis;
    private boolean rewardVerified;
    private boolean clickOnShow;
    private boolean skipOnShow;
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
        calls.clear();
        events.clear();
        initialized = false;
        loadLatencyMillis = 30;
        adDurationMillis = 1500;
        rewardVerified = true;
        clickOnShow = false;
        skipOnShow = false;
        sdkVersion = DEFAULT_VERSION;
        forceNextHandle = false;
        forcedHandle = null;
        injectArmed = false;
        lastInitArguments = null;
        lastLoadPayload = null;
        lastLoadHandle = null;
        lastShowHandle = null;
        lastShowOptions = null;
    }

    // ---- control surface (used by SimulatedAdControl) ----

    synchronized void setLoadLatency(long millis) { loadLatencyMillis = Math.max(0, millis); }
    synchronized void setAdDuration(long millis) { adDurationMillis = Math.max(0, millis); }
    synchronized void setRewardVerified(boolean value) { rewardVerified = value; }
    synchronized void setClickOnShow(boolean value) { clickOnShow = value; }
    synchronized void setSkipOnShow(boolean value) { skipOnShow = value; }
    synchronized void setSdkVersion(String version) { sdkVersion = version; }
    synchronized void setSlot(long spaceId, SlotOutcome outcome) { slots.put(spaceId, outcome); }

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

    public synchronized void requestPermissionIfNeeded() {
        enter("requestPermissionIfNeeded");
    }

    public synchronized String getSdkVersion() {
        enter("getSdkVersion");
        return sdkVersion;
    }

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
        ads.put(handleId, ad);
        SlotOutcome outcome = !initialized ? new SlotOutcome(false, "not_initialized", "SDK is not initialized")
                : spaceId <= 0 ? new SlotOutcome(false, "invalid_space_id", "Missing or invalid space_id")
                : slots.getOrDefault(spaceId, new SlotOutcome(true, null, null));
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

    public synchronized boolean showAd(String handleId, JSONObject options) {
        enter("showAd");
        lastShowHandle = handleId;
        lastShowOptions = options == null ? null : options.toString();
        SimAd ad = handleId == null ? null : ads.get(handleId);
        if (ad == null || ad.state != AdState.READY) return false;
        ad.state = AdState.SHOWN;
        scheduleShowEvents(ad);
        return true;
    }

    /** An advert's events in the order a real one sends them: show, click, reward or skip, close. */
    private void scheduleShowEvents(SimAd ad) {
        long duration = adDurationMillis;
        boolean rewardVideo = ad.kind.equals("reward_video");
        scheduleEvent(ad, "show", 0, null);
        if (clickOnShow) scheduleEvent(ad, "click", duration / 4, null);
        if (skipOnShow) {
            scheduleEvent(ad, "skip", duration / 2, null);
            scheduleEvent(ad, "close", duration / 2, null);
            return;
        }
        if (rewardVideo) scheduleEvent(ad, "reward", duration, rewardData(ad));
        scheduleEvent(ad, "close", duration, null);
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
        scheduler.schedule(ad.handleId, delayMillis, () -> sendEvent(ad, eventName, data));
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

    public synchronized void destroyAd(String handleId) {
        enter("destroyAd");
        SimAd ad = handleId == null ? null : ads.remove(handleId);
        if (ad != null) ad.state = AdState.DESTROYED;
    }

    public synchronized boolean isAdValid(String handleId) {
        enter("isAdValid");
        SimAd ad = handleId == null ? null : ads.get(handleId);
        return ad != null && ad.state == AdState.READY;
    }
}
