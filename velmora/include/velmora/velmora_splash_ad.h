// A splash advert, shown full screen at start-up; always placed with the default show options.
#pragma once
#include <memory>

#include "velmora/velmora_ad.h"
#include "velmora/velmora_ad_listeners.h"
#include "velmora/velmora_export.h"

namespace velmora {

/// Made by the loader on a successful splash load. Threading and ownership as VelmoraAd.
class VELMORA_API VelmoraSplashAd final : public VelmoraAd {
 public:
  /// A new advert registered with the event router. For the loader.
  static std::shared_ptr<VelmoraSplashAd> Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                  VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId);
  /// Replaces the listener; null clears it.
  void SetInteractionListener(std::shared_ptr<IVelmoraSplashAdInteractionListener> listener) {
    interactionListener = std::move(listener);
  }

 protected:
  bool ShowInternal(const VelmoraAdShowOptions* options) override;
  void DestroyInternal() override;
  void OnShown() override;
  void OnClicked() override;
  void OnClosed() override;

 private:
  using VelmoraAd::VelmoraAd;
  std::shared_ptr<IVelmoraSplashAdInteractionListener> interactionListener;
};

}  // namespace velmora
