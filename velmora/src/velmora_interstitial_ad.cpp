// The interstitial advert: its bridge calls, and listener calls after each event.
#include "velmora/velmora_interstitial_ad.h"

#include "velmora/velmora_platform_bridge.h"

namespace velmora {

// Builds interstitial adverts and ties them to the bridge: the factory registers the new advert
// with the router, showing and destroying pass its platform handle on, and each event override
// lets the base class handle the event before the interaction listener hears of it.
std::shared_ptr<VelmoraInterstitialAd> VelmoraInterstitialAd::Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                      VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId) {
  std::shared_ptr<VelmoraInterstitialAd> ad(new VelmoraInterstitialAd(std::move(bridge), std::move(handle), spaceId));
  // Registration takes the shared pointer, so it comes after construction, once ad owns the
  // object.
  RegisterWithRouter(ad);
  return ad;
}

bool VelmoraInterstitialAd::ShowInternal(const VelmoraAdShowOptions*) {
  return Bridge()->ShowInterstitialAd(PlatformHandle());
}

void VelmoraInterstitialAd::DestroyInternal() { Bridge()->DestroyAd(PlatformHandle()); }

void VelmoraInterstitialAd::OnShown() {
  VelmoraAd::OnShown();
  Notify(interactionListener, &IVelmoraInterstitialAdInteractionListener::OnAdShow);
}

void VelmoraInterstitialAd::OnClicked() {
  VelmoraAd::OnClicked();
  Notify(interactionListener, &IVelmoraInterstitialAdInteractionListener::OnAdClick);
}

void VelmoraInterstitialAd::OnClosed() {
  VelmoraAd::OnClosed();
  Notify(interactionListener, &IVelmoraInterstitialAdInteractionListener::OnAdClose);
}

}  // namespace velmora
