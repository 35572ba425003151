// The bridge of a build without the native advertising library: every operation fails the way the
// Android bridge fails when its Java calls cannot be made, so callers see the same codes and log lines.
#pragma once
#include "velmora/velmora_platform_bridge.h"

namespace velmora {

class VelmoraUnavailablePlatformBridge final : public VelmoraPlatformBridgeBase {
 public:
  // The failure message every operation reports.
  static constexpr const char* kReason = "the native advertising library is not available on this host";

  void Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler onSuccess,
                  InitFailureHandler onFailure) override;
  void LoadAd(VelmoraAdType type, std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
              VelmoraErrorCallback onFailure) override;
  bool ShowAd(VelmoraAdType type, const VelmoraPlatformAdHandlePtr& handle,
              const VelmoraAdShowOptions* options) override;
  void DestroyAd(const VelmoraPlatformAdHandlePtr& handle) override;
  bool IsAdValid(const VelmoraPlatformAdHandlePtr& handle) override;
  void RequestPermissionIfNeeded() override;
  std::optional<std::string> GetSdkVersion() override;
};

}  // namespace velmora
