// A bridge class as an older app version ships it: every call of VelmoraOmbrixBridge but getSdkVersion,
// each forwarded to the real class (and so to the library in use). Shows that one missing method fails
// only the calls that need it.
package com.velmora.ombrix.probe;

import com.velmora.ombrix.VelmoraOmbrixBridge;
import org.json.JSONObject;

public final class BridgeWithoutSdkVersion {
    private BridgeWithoutSdkVersion() {}

    public static boolean initialize(String appId, String channel, String subChannel, boolean enableLog,
            String mediaName, String mediaKey, String platformClientId, String configJson,
            boolean shakeEnabled, String mediaVersion, String aggregationChannel) {
        return VelmoraOmbrixBridge.initialize(appId, channel, subChannel, enableLog, mediaName, mediaKey,
                platformClientId, configJson, shakeEnabled, mediaVersion, aggregationChannel);
    }

    public static void requestPermissionIfNeeded() {
        VelmoraOmbrixBridge.requestPermissionIfNeeded();
    }

    public static String loadRewardVideoAd(JSONObject payload, VelmoraOmbrixBridge.LoadListener listener) {
        return VelmoraOmbrixBridge.loadRewardVideoAd(payload, listener);
    }

    public static String loadInterstitialAd(JSONObject payload, VelmoraOmbrixBridge.LoadListener listener) {
        return VelmoraOmbrixBridge.loadInterstitialAd(payload, listener);
    }

    public static String loadBannerAd(JSONObject payload, VelmoraOmbrixBridge.LoadListener listener) {
        return VelmoraOmbrixBridge.loadBannerAd(payload, listener);
    }

    public static String loadSplashAd(JSONObject payload, VelmoraOmbrixBridge.LoadListener listener) {
        return VelmoraOmbrixBridge.loadSplashAd(payload, listener);
    }

    public static boolean showAd(String handleId, JSONObject options) {
        return VelmoraOmbrixBridge.showAd(handleId, options);
    }

    public static void destroyAd(String handleId) {
        VelmoraOmbrixBridge.destroyAd(handleId);
    }

    public static boolean isAdValid(String handleId) {
        return VelmoraOmbrixBridge.isAdValid(handleId);
    }
}
