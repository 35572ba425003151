// The seam between the advertising layer and the native advertising library. The layer speaks only to
// this interface; a platform implements it, and tests install a double through
// VelmoraPlatformBridgeFactory::OverrideForTesting. Not for games: they use VelmoraAdSdk and VelmoraAdNative.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "velmora/velmora_ad_request.h"
#include "velmora/velmora_ad_show_options.h"
#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_error.h"
#include "velmora/velmora_export.h"
#include "velmora/velmora_init_result.h"
#include "velmora/velmora_platform_ad_handle.h"
#include "velmora/velmora_platform_init_options.h"

namespace velmora {

/// The native advertising library as the layer sees it.
///
/// Threading: the layer calls every operation on the caller's thread (the main thread in a game).
/// Initialise and load operations report through exactly one of their callbacks, and an implementation
/// must deliver that report on the main thread (VelmoraAdSdk::DispatchToMainThread); a callback that is
/// empty is simply not called. Implementations must not let exceptions escape.
/// Ownership: the layer holds its bridge through `std::shared_ptr` for the rest of the process.
class VELMORA_API IVelmoraPlatformBridge {
 public:
  /// Success of Initialize; the result may be missing (std::nullopt) when the platform gave none.
  using InitSuccessHandler = std::function<void(const std::optional<VelmoraInitResult>&)>;
  /// Failure of Initialize; the error may be missing (std::nullopt).
  using InitFailureHandler = std::function<void(const std::optional<VelmoraError>&)>;
  /// A load succeeded: the handle names the loaded advert.
  using LoadSuccessHandler = std::function<void(VelmoraPlatformAdHandlePtr)>;

  virtual ~IVelmoraPlatformBridge() = default;

  /// `options` may be null; it is valid for the duration of the call only.
  virtual void Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler onSuccess,
                          InitFailureHandler onFailure) = 0;
  virtual void LoadRewardVideoAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                                 VelmoraErrorCallback onFailure) = 0;
  virtual bool ShowRewardVideoAd(const VelmoraPlatformAdHandlePtr& handle) = 0;
  virtual void LoadInterstitialAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                                  VelmoraErrorCallback onFailure) = 0;
  virtual bool ShowInterstitialAd(const VelmoraPlatformAdHandlePtr& handle) = 0;
  virtual void LoadBannerAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                            VelmoraErrorCallback onFailure) = 0;
  /// `options` may be null (the advert objects always pass some).
  virtual bool ShowBannerAd(const VelmoraPlatformAdHandlePtr& handle, const VelmoraAdShowOptions* options) = 0;
  virtual void LoadSplashAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                            VelmoraErrorCallback onFailure) = 0;
  virtual bool ShowSplashAd(const VelmoraPlatformAdHandlePtr& handle, const VelmoraAdShowOptions* options) = 0;
  virtual void DestroyAd(const VelmoraPlatformAdHandlePtr& handle) = 0;
  virtual bool IsAdValid(const VelmoraPlatformAdHandlePtr& handle) = 0;
  virtual void RequestPermissionIfNeeded() = 0;
  /// The native library's version, or none when it has none.
  virtual std::optional<std::string> GetSdkVersion() = 0;
};

/// An implementation whose loads and shows differ by the advert's kind alone: the per-kind operations
/// forward to LoadAd and ShowAd (reward video and interstitial shows pass no options). Threading and
/// ownership as IVelmoraPlatformBridge's.
class VELMORA_API VelmoraPlatformBridgeBase : public IVelmoraPlatformBridge {
 public:
  /// A load of an advert of `type`, reported as the per-kind loads are.
  virtual void LoadAd(VelmoraAdType type, std::shared_ptr<const VelmoraAdRequest> request,
                      LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) = 0;
  /// A show of an advert of `type`; `options` may be null.
  virtual bool ShowAd(VelmoraAdType type, const VelmoraPlatformAdHandlePtr& handle,
                      const VelmoraAdShowOptions* options) = 0;

  void LoadRewardVideoAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                         VelmoraErrorCallback onFailure) final;
  bool ShowRewardVideoAd(const VelmoraPlatformAdHandlePtr& handle) final;
  void LoadInterstitialAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                          VelmoraErrorCallback onFailure) final;
  bool ShowInterstitialAd(const VelmoraPlatformAdHandlePtr& handle) final;
  void LoadBannerAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                    VelmoraErrorCallback onFailure) final;
  bool ShowBannerAd(const VelmoraPlatformAdHandlePtr& handle, const VelmoraAdShowOptions* options) final;
  void LoadSplashAd(std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
                    VelmoraErrorCallback onFailure) final;
  bool ShowSplashAd(const VelmoraPlatformAdHandlePtr& handle, const VelmoraAdShowOptions* options) final;
};

}  // namespace velmora
