// The banner advert: its bridge calls, and listener calls after each event.
#include "velmora/velmora_banner_ad.h"

#include "velmora/velmora_platform_bridge.h"

namespace velmora {

// Registration needs an owning shared pointer, since the router keeps a weak reference to it;
// hence it follows construction and is not done in the constructor.
std::shared_ptr<VelmoraBannerAd> VelmoraBannerAd::Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                      VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId) {
  std::shared_ptr<VelmoraBannerAd> ad(new VelmoraBannerAd(std::move(bridge), std::move(handle), spaceId));
  RegisterWithRouter(ad);
  return ad;
}

// The loaded flag is cleared only when the bridge accepts the call; after a refusal the advert
// still counts as loaded.
bool VelmoraBannerAd::Show(const VelmoraAdShowOptions* options) {
  bool result = ShowInternal(options);
  if (result) SetIsLoaded(false);
  return result;
}

bool VelmoraBannerAd::ShowInternal(const VelmoraAdShowOptions* options) {
  // Gives the bridge a valid pointer when the caller passes null; it lives only for this call.
  const VelmoraAdShowOptions defaults;
  return Bridge()->ShowBannerAd(PlatformHandle(), options ? options : &defaults);
}

void VelmoraBannerAd::DestroyInternal() { Bridge()->DestroyAd(PlatformHandle()); }

// The base handler runs before the listener, here and in the click and close handlers, so the
// listener is called after the base class has dealt with the event.
void VelmoraBannerAd::OnShown() {
  VelmoraAd::OnShown();
  Notify(interactionListener, &IVelmoraBannerAdInteractionListener::OnAdShow);
}

void VelmoraBannerAd::OnClicked() {
  VelmoraAd::OnClicked();
  Notify(interactionListener, &IVelmoraBannerAdInteractionListener::OnAdClick);
}

void VelmoraBannerAd::OnClosed() {
  VelmoraAd::OnClosed();
  Notify(interactionListener, &IVelmoraBannerAdInteractionListener::OnAdClose);
}

}  // namespace velmora
