// A native advertising library that only tells its version: what a test chooses at run time, through
// the system property, to show that the bridge class calls whatever library the app picked.
package com.velmora.ombrix.probe;

import com.velmora.ombrix.NativeAdLibrary;
import com.velmora.ombrix.VelmoraOmbrixBridge;
import org.json.JSONObject;

public final class FixedVersionAdLibrary implements NativeAdLibrary {
    public static final String VERSION = "fixed-version-library 1.0";

    @Override
    public boolean initialize(String appId, String channel, String subChannel, boolean enableLog, String mediaName,
            String mediaKey, String platformClientId, String configJson, boolean shakeEnabled, String mediaVersion,
            String aggregationChannel) {
        return false;
    }

    @Override
    public void requestPermissionIfNeeded() {}

    @Override
    public String getSdkVersion() {
        return VERSION;
    }

    @Override
    public String load(String kind, JSONObject payload, VelmoraOmbrixBridge.LoadListener listener) {
        return null;
    }

    @Override
    public boolean showAd(String handleId, JSONObject options) {
        return false;
    }

    @Override
    public void destroyAd(String handleId) {}

    @Override
    public boolean isAdValid(String handleId) {
        return false;
    }
}
