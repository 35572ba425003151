// The loader: request checks and "not_supported" answers on the calling thread, typed loads through the
// bridge, and the advert made (and registered with the router) when the bridge reports success.
#include "velmora/velmora_ad_native.h"

#include "velmora/velmora_ad_manager.h"
#include "velmora/velmora_argument_error.h"
#include "velmora/velmora_error_codes.h"
#include "velmora/velmora_platform_bridge.h"
#include "velmora_ad_activity.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

// The kind each typed load makes, for the activity record.
template <class Ad>
constexpr VelmoraAdType kKindOf = VelmoraAdType::RewardVideo;
// A type without its own specialisation falls back to RewardVideo, so a new advert type needs one
// here or its loads are recorded under the wrong kind.
template <>
constexpr VelmoraAdType kKindOf<VelmoraInterstitialAd> = VelmoraAdType::Interstitial;
template <>
constexpr VelmoraAdType kKindOf<VelmoraBannerAd> = VelmoraAdType::Banner;
template <>
constexpr VelmoraAdType kKindOf<VelmoraSplashAd> = VelmoraAdType::Splash;

// Throws before the loader is constructed, so Load can dereference the bridge without a check of
// its own.
std::shared_ptr<IVelmoraPlatformBridge> CheckedBridge(std::shared_ptr<IVelmoraPlatformBridge> bridge) {
  if (!bridge) throw VelmoraArgumentNullError("bridge");
  return bridge;
}

// With an empty callback the error is dropped silently.
void Report(const VelmoraErrorCallback& onFailure, std::string_view code, std::string message) {
  if (onFailure) onFailure(VelmoraError(std::string(code), std::move(message)));
}

}  // namespace

std::unique_ptr<VelmoraAdNative> VelmoraAdNative::Create() { return VelmoraAdManager::CreateAdNative(); }

// Inside the initialiser, bridge means the parameter, which hides the member of the same name.
VelmoraAdNative::VelmoraAdNative(std::shared_ptr<IVelmoraPlatformBridge> bridge) : bridge(CheckedBridge(std::move(bridge))) {}

// False means the failure has already been reported through onFailure, so the caller just returns.
// The null test must come first because the second test reads the request.
bool VelmoraAdNative::ValidateRequest(const std::shared_ptr<const VelmoraAdRequest>& request,
                                      const VelmoraErrorCallback& onFailure) {
  if (!request) {
    Report(onFailure, error_codes::kInvalidRequest, "VelmoraAdRequest cannot be null");
    return false;
  }
  // Zero and negative ids are refused; 1 is the smallest that passes.
  if (request->SpaceId() <= 0) {
    Report(onFailure, error_codes::kInvalidSpaceId, "VelmoraAdRequest.SpaceId must be greater than zero");
    return false;
  }
  return true;
}

// Calls back before the load method returns. For "express_feed" the message ends in "does not yet
// support express_feed ads."
void VelmoraAdNative::NotifyNotSupported(const char* feature, const VelmoraErrorCallback& onFailure) {
  Report(onFailure, error_codes::kNotSupported, std::string("Velmora Ombrix bridge does not yet support ") + feature + " ads.");
}

template <class Ad, class BridgeLoad>
void VelmoraAdNative::Load(BridgeLoad load, std::shared_ptr<const VelmoraAdRequest> request,
                           LoadedCallback<Ad> onLoaded, VelmoraErrorCallback onFailure) {
  // A refused request gets no load id, so it never shows up among the recorded load failures.
  if (!ValidateRequest(request, onFailure)) return;
  // Recorded before the bridge is called, so that an answer given during that call already finds
  // its pending entry.
  const std::uint64_t loadId = ad_activity::LoadStarted(kKindOf<Ad>, request->SpaceId());
  // Captures its own copy of the bridge pointer and the space id, not the loader, so the loader
  // may be destroyed while the load is in flight.
  auto onSuccess = [bridge = bridge, spaceId = request->SpaceId(), loadId,
                    onLoaded = std::move(onLoaded)](VelmoraPlatformAdHandlePtr handle) {
    auto ad = Ad::Create(bridge, std::move(handle), spaceId);
    // Marked before onLoaded runs, so a caller that shows the advert straight from its callback
    // gets no not-loaded warning.
    VelmoraLayerAccess::MarkLoaded(*ad);
    // Must precede onLoaded, which takes over the pointer. The record keeps only a weak reference,
    // so an advert the caller does not hold is released.
    ad_activity::LoadSucceeded(loadId, ad);
    if (onLoaded) onLoaded(std::move(ad));
  };
  // The caller's callback gets the bridge's error unchanged; the record only looks at it first.
  auto onBridgeFailure = [loadId, onFailure = std::move(onFailure)](const VelmoraError& error) {
    // Takes the load off the pending list even when the caller gave no failure callback.
    ad_activity::LoadFailed(loadId, error);
    if (onFailure) onFailure(error);
  };
  ((*bridge).*load)(std::move(request), std::move(onSuccess), std::move(onBridgeFailure));
}

void VelmoraAdNative::LoadRewardVideoAd(std::shared_ptr<const VelmoraAdRequest> request,
                                        LoadedCallback<VelmoraRewardVideoAd> onLoaded, VelmoraErrorCallback onFailure) {
  // The template argument picks the advert class and the recorded kind, the member pointer picks
  // the bridge call. Both must name the same format, since nothing in Load compares them.
  Load<VelmoraRewardVideoAd>(&IVelmoraPlatformBridge::LoadRewardVideoAd, std::move(request), std::move(onLoaded),
                             std::move(onFailure));
}

void VelmoraAdNative::LoadInterstitialAd(std::shared_ptr<const VelmoraAdRequest> request,
                                         LoadedCallback<VelmoraInterstitialAd> onLoaded,
                                         VelmoraErrorCallback onFailure) {
  Load<VelmoraInterstitialAd>(&IVelmoraPlatformBridge::LoadInterstitialAd, std::move(request), std::move(onLoaded),
                              std::move(onFailure));
}

void VelmoraAdNative::LoadBannerAd(std::shared_ptr<const VelmoraAdRequest> request,
                                   LoadedCallback<VelmoraBannerAd> onLoaded, VelmoraErrorCallback onFailure) {
  Load<VelmoraBannerAd>(&IVelmoraPlatformBridge::LoadBannerAd, std::move(request), std::move(onLoaded),
                        std::move(onFailure));
}

void VelmoraAdNative::LoadSplashAd(std::shared_ptr<const VelmoraAdRequest> request,
                                   LoadedCallback<VelmoraSplashAd> onLoaded, VelmoraErrorCallback onFailure) {
  Load<VelmoraSplashAd>(&IVelmoraPlatformBridge::LoadSplashAd, std::move(request), std::move(onLoaded),
                        std::move(onFailure));
}

void VelmoraAdNative::LoadExpressFeedAd(std::shared_ptr<const VelmoraAdRequest>, FeedLoadedCallback,
                                        VelmoraErrorCallback onFailure) {
  // The request is not examined, so even a null one is answered with kNotSupported rather than
  // kInvalidRequest, and the loaded callback is never used.
  NotifyNotSupported("express_feed", onFailure);
}

void VelmoraAdNative::LoadNativeFeedAd(std::shared_ptr<const VelmoraAdRequest>, FeedLoadedCallback,
                                       VelmoraErrorCallback onFailure) {
  // Neither the bridge nor the activity record is involved, so this answer leaves no trace in the
  // inspection.
  NotifyNotSupported("native_feed", onFailure);
}

}  // namespace velmora
