// The app's bridge class as the advertising layer calls it over JNI: static methods over the native
// advertising library, which is whatever NativeAdLibrary the app chose at run time (useLibrary, or the
// system property velmora.nativeAdLibrary naming a class with a public no-argument constructor). Without
// one, every call throws IllegalStateException, which the layer reports as an error.
package com.velmora.ombrix;

import org.json.JSONObject;

public final class VelmoraOmbrixBridge {
    /** The system property that may name the NativeAdLibrary class to use. */
    public static final String LIBRARY_PROPERTY = "velmora.nativeAdLibrary";

    private static volatile NativeAdLibrary library;

    private VelmoraOmbrixBridge() {}

    /** Receives a load's outcome once, on any thread, after the load call has returned. */
    public interface LoadListener {
        void onSuccess();

        void onError(String code, String message);
    }

    /** Makes `nativeLibrary` the library every later call goes to (null: none). */
    public static void useLibrary(NativeAdLibrary nativeLibrary) {
        library = nativeLibrary;
    }

    /** The library in use: the one set with useLibrary, else the one the system property names. */
    static NativeAdLibrary library() {
        NativeAdLibrary current = library;
        if (current != null) return current;
        synchronized (VelmoraOmbrixBridge.class) {
            if (library == null) library = fromProperty();
            return library;
        }
    }

    private static NativeAdLibrary fromProperty() {
        String name = System.getProperty(LIBRARY_PROPERTY);
        if (name == null || name.isEmpty()) {
            throw new IllegalStateException("no native advertising library: call VelmoraOmbrixBridge.useLibrary or set "
                    + LIBRARY_PROPERTY);
        }
        try {
            return Class.forName(name).asSubclass(NativeAdLibrary.class).getDeclaredConstructor().newInstance();
        } catch (ReflectiveOperationException | ClassCastException failure) {
            throw new IllegalStateException(LIBRARY_PROPERTY + "=" + name + " is not a usable NativeAdLibrary: " + failure,
                    failure);
        }
    }

    public static boolean initialize(String appId, String channel, String subChannel, boolean enableLog,
            String mediaName, String mediaKey, String platformClientId, String configJson,
            boolean shakeEnabled, String mediaVersion, String aggregationChannel) {
        return library().initialize(appId, channel, subChannel, enableLog, mediaName, mediaKey, platformClientId,
                configJson, shakeEnabled, mediaVersion, aggregationChannel);
    }

    public static void requestPermissionIfNeeded() {
        library().requestPermissionIfNeeded();
    }

    public static String getSdkVersion() {
        return library().getSdkVersion();
    }

    public static String loadRewardVideoAd(JSONObject payload, LoadListener listener) {
        return library().load("reward_video", payload, listener);
    }

    public static String loadInterstitialAd(JSONObject payload, LoadListener listener) {
        return library().load("interstitial", payload, listener);
    }

    public static String loadBannerAd(JSONObject payload, LoadListener listener) {
        return library().load("banner", payload, listener);
    }

    public static String loadSplashAd(JSONObject payload, LoadListener listener) {
        return library().load("splash", payload, listener);
    }

    public static boolean showAd(String handleId, JSONObject options) {
        return library().showAd(handleId, options);
    }

    public static void destroyAd(String handleId) {
        library().destroyAd(handleId);
    }

    public static boolean isAdValid(String handleId) {
        return library().isAdValid(handleId);
    }
}
