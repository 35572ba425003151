// The advert loader: checks a request, asks the platform bridge to load it, and hands the caller the
// advert object when the load succeeds. Feed adverts are answered with "not_supported".
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "velmora/velmora_ad_request.h"
#include "velmora/velmora_banner_ad.h"
#include "velmora/velmora_error.h"
#include "velmora/velmora_export.h"
#include "velmora/velmora_interstitial_ad.h"
#include "velmora/velmora_reward_video_ad.h"
#include "velmora/velmora_splash_ad.h"

namespace velmora {

class IVelmoraPlatformBridge;

/// Holds only its bridge; any number of loads may run at once.
///
/// Threading: loads may be started from any thread and take no lock. Request checks and "not_supported"
/// answers call `onFailure` at once on the calling thread, before the load returns; a loaded advert
/// (with its router registration and `onLoaded`) and every bridge failure arrive on the main thread.
/// Ownership: the caller owns the loader and every advert it produces; a load that outlives its loader
/// still completes.
class VELMORA_API VelmoraAdNative final {
 public:
  template <class Ad>
  using LoadedCallback = std::function<void(std::shared_ptr<Ad>)>;
  /// Feed callbacks; never called.
  using FeedLoadedCallback = std::function<void(const std::vector<std::shared_ptr<VelmoraAd>>&)>;

  /// Same as VelmoraAdManager::CreateAdNative().
  static std::unique_ptr<VelmoraAdNative> Create();

  /// Loads a rewarded video. A null request fails with "invalid_request"; exactly one callback runs (an
  /// empty one is skipped). Without `onLoaded` the advert is still made and registered, then dropped.
  void LoadRewardVideoAd(std::shared_ptr<const VelmoraAdRequest> request,
                         LoadedCallback<VelmoraRewardVideoAd> onLoaded = {}, VelmoraErrorCallback onFailure = {});
  /// As LoadRewardVideoAd, for an interstitial.
  void LoadInterstitialAd(std::shared_ptr<const VelmoraAdRequest> request,
                          LoadedCallback<VelmoraInterstitialAd> onLoaded = {}, VelmoraErrorCallback onFailure = {});
  /// As LoadRewardVideoAd, for a banner.
  void LoadBannerAd(std::shared_ptr<const VelmoraAdRequest> request, LoadedCallback<VelmoraBannerAd> onLoaded = {},
                    VelmoraErrorCallback onFailure = {});
  /// As LoadRewardVideoAd, for a splash advert.
  void LoadSplashAd(std::shared_ptr<const VelmoraAdRequest> request, LoadedCallback<VelmoraSplashAd> onLoaded = {},
                    VelmoraErrorCallback onFailure = {});
  /// Always answers "not_supported" at once; the request is not looked at.
  void LoadExpressFeedAd(std::shared_ptr<const VelmoraAdRequest> request, FeedLoadedCallback onLoaded = {},
                         VelmoraErrorCallback onFailure = {});
  /// Always answers "not_supported" at once; the request is not looked at.
  void LoadNativeFeedAd(std::shared_ptr<const VelmoraAdRequest> request, FeedLoadedCallback onLoaded = {},
                        VelmoraErrorCallback onFailure = {});

 private:
  friend class VelmoraAdManager;  // makes every loader, on the process's bridge

  // A loader on `bridge`; throws VelmoraArgumentNullError ("bridge") when it is null.
  explicit VelmoraAdNative(std::shared_ptr<IVelmoraPlatformBridge> bridge);

  template <class Ad, class BridgeLoad>
  void Load(BridgeLoad load, std::shared_ptr<const VelmoraAdRequest> request, LoadedCallback<Ad> onLoaded,
            VelmoraErrorCallback onFailure);
  static bool ValidateRequest(const std::shared_ptr<const VelmoraAdRequest>& request,
                              const VelmoraErrorCallback& onFailure);
  void NotifyNotSupported(const char* feature, const VelmoraErrorCallback& onFailure);

  const std::shared_ptr<IVelmoraPlatformBridge> bridge;
};

}  // namespace velmora
