// The splash advert: its bridge calls, and listener calls after each event.
#include "velmora/velmora_splash_ad.h"

#include "velmora/velmora_platform_bridge.h"

namespace velmora {

// Builds splash adverts and ties them to the bridge: the factory registers the advert with the
// router, and the event overrides run the base handling before the listener call. Showing differs
// from the interstitial in that it passes options on.
std::shared_ptr<VelmoraSplashAd> VelmoraSplashAd::Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                      VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId) {
  std::shared_ptr<VelmoraSplashAd> ad(new VelmoraSplashAd(std::move(bridge), std::move(handle), spaceId));
  RegisterWithRouter(ad);
  return ad;
}

bool VelmoraSplashAd::ShowInternal(const VelmoraAdShowOptions* options) {
  // Stands in when the caller gives no options, so the bridge gets a non-null pointer; it points
  // into this frame and ends with the call.
  const VelmoraAdShowOptions defaults;
  return Bridge()->ShowSplashAd(PlatformHandle(), options ? options : &defaults);
}

void VelmoraSplashAd::DestroyInternal() { Bridge()->DestroyAd(PlatformHandle()); }

void VelmoraSplashAd::OnShown() {
  VelmoraAd::OnShown();
  Notify(interactionListener, &IVelmoraSplashAdInteractionListener::OnAdShow);
}

void VelmoraSplashAd::OnClicked() {
  VelmoraAd::OnClicked();
  Notify(interactionListener, &IVelmoraSplashAdInteractionListener::OnAdClick);
}

void VelmoraSplashAd::OnClosed() {
  VelmoraAd::OnClosed();
  Notify(interactionListener, &IVelmoraSplashAdInteractionListener::OnAdClose);
}

}  // namespace velmora
