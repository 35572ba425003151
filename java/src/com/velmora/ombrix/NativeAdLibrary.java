// The native advertising library as the bridge class calls it. An app plugs its library in through an
// implementation of this interface, chosen at run time (VelmoraOmbrixBridge.useLibrary, or the system
// property velmora.nativeAdLibrary naming a class with a public no-argument constructor).
package com.velmora.ombrix;

import org.json.JSONObject;

public interface NativeAdLibrary {
    /** Initialises the library; the arguments in the order of VelmoraOmbrixBridge.initialize. */
    boolean initialize(String appId, String channel, String subChannel, boolean enableLog, String mediaName,
            String mediaKey, String platformClientId, String configJson, boolean shakeEnabled, String mediaVersion,
            String aggregationChannel);

    void requestPermissionIfNeeded();

    /** The library's version, or null when it has none. */
    String getSdkVersion();

    /**
     * Starts a load of `kind` ("reward_video", "interstitial", "banner", "splash") and answers the advert's
     * handle id at once; the outcome reaches `listener` later, once, on any thread.
     */
    String load(String kind, JSONObject payload, VelmoraOmbrixBridge.LoadListener listener);

    boolean showAd(String handleId, JSONObject options);

    void destroyAd(String handleId);

    boolean isAdValid(String handleId);
}
