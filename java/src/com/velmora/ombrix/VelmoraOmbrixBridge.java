// The app's bridge class as the advertising layer calls it: static methods over the native advertising
// library. In this build the library is the simulated one (com.velmora.ombrix.sim).
package com.velmora.ombrix;

import com.velmora.ombrix.sim.SimulatedAdLibrary;
import org.json.JSONObject;

public final class VelmoraOmbrixBridge {
    private VelmoraOmbrixBridge() {}

    /** Receives a load's outcome once, on any thread, after the load call has returned. */
    public interface LoadListener {
        void onSuccess();

        void onError(String code, String message);
    }

    public static boolean initialize(String appId, String channel, String subChannel, boolean enableLog,
            String mediaName, String mediaKey, String platformClientId, String configJson,
            boolean shakeEnabled, String mediaVersion, String aggregationChannel) {
        return SimulatedAdLibrary.get().initialize(new Object[] {appId, channel, subChannel, enableLog, mediaName,
                mediaKey, platformClientId, configJson, shakeEnabled, mediaVersion, aggregationChannel});
    }

    public static void requestPermissionIfNeeded() {
        SimulatedAdLibrary.get().requestPermissionIfNeeded();
    }

    public static String getSdkVersion() {
        return SimulatedAdLibrary.get().getSdkVersion();
    }

    public static String loadRewardVideoAd(JSONObject payload, LoadListener listener) {
        return SimulatedAdLibrary.get().load("loadRewardVideoAd", "reward_video", payload, listener);
    }

    public static String loadInterstitialAd(JSONObject payload, LoadListener listener) {
        return SimulatedAdLibrary.get().load("loadInterstitialAd", "interstitial", payload, listener);
    }

    public static String loadBannerAd(JSONObject payload, LoadListener listener) {
        return SimulatedAdLibrary.get().load("loadBannerAd", "banner", payload, listener);
    }

    public static String loadSplashAd(JSONObject payload, LoadListener listener) {
        return SimulatedAdLibrary.get().load("loadSplashAd", "splash", payload, listener);
    }

    public static boolean showAd(String handleId, JSONObject options) {
        return SimulatedAdLibrary.get().showAd(handleId, options);
    }

    public static void destroyAd(String handleId) {
        SimulatedAdLibrary.get().destroyAd(handleId);
    }

    public static boolean isAdValid(String handleId) {
        return SimulatedAdLibrary.get().isAdValid(handleId);
    }
}
