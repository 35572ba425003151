// A banner advert, shown at the top or bottom of the screen with an offset.
#pragma once
#include <memory>

#include "velmora/velmora_ad.h"
#include "velmora/velmora_ad_listeners.h"
#include "velmora/velmora_export.h"

namespace velmora {

/// Made by the loader on a successful banner load. Threading and ownership as VelmoraAd.
class VELMORA_API VelmoraBannerAd final : public VelmoraAd {
 public:
  /// A new advert registered with the event router. For the loader.
  static std::shared_ptr<VelmoraBannerAd> Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                  VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId);

  /// Shows with bottom alignment and offset 0. Logs no warning when not loaded.
  bool Show() override { return Show(nullptr); }
  /// Shows with `options` (null: bottom alignment, offset 0); true when the bridge accepted. Logs no
  /// warning when not loaded.
  bool Show(const VelmoraAdShowOptions* options);
  bool Show(const VelmoraAdShowOptions& options) { return Show(&options); }
  /// Replaces the listener; null clears it.
  void SetInteractionListener(std::shared_ptr<IVelmoraBannerAdInteractionListener> listener) {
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
  std::shared_ptr<IVelmoraBannerAdInteractionListener> interactionListener;
};

}  // namespace velmora
