// The per-kind loads and shows of a bridge whose operations differ by kind alone, as one forwarding each.
#include "velmora/velmora_platform_bridge.h"

namespace velmora {

// The four loads differ only in the kind they pass to LoadAd. None checks the request or the
// handlers, so a null request reaches LoadAd, which has to report it through onFailure.
void VelmoraPlatformBridgeBase::LoadRewardVideoAd(std::shared_ptr<const VelmoraAdRequest> request,
                                                  LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) {
  // Request and handlers are moved on, so nothing here may use them after this call.
  LoadAd(VelmoraAdType::RewardVideo, std::move(request), std::move(onSuccess), std::move(onFailure));
}
void VelmoraPlatformBridgeBase::LoadInterstitialAd(std::shared_ptr<const VelmoraAdRequest> request,
                                                   LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) {
  LoadAd(VelmoraAdType::Interstitial, std::move(request), std::move(onSuccess), std::move(onFailure));
}
void VelmoraPlatformBridgeBase::LoadBannerAd(std::shared_ptr<const VelmoraAdRequest> request,
                                             LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) {
  LoadAd(VelmoraAdType::Banner, std::move(request), std::move(onSuccess), std::move(onFailure));
}
void VelmoraPlatformBridgeBase::LoadSplashAd(std::shared_ptr<const VelmoraAdRequest> request,
                                             LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) {
  LoadAd(VelmoraAdType::Splash, std::move(request), std::move(onSuccess), std::move(onFailure));
}

// Reward videos and interstitials take no show options and pass null, so every ShowAd must accept
// a null pointer there. The handle is forwarded unchecked as well, and the answer is whatever
// ShowAd returns.
bool VelmoraPlatformBridgeBase::ShowRewardVideoAd(const VelmoraPlatformAdHandlePtr& handle) {
  return ShowAd(VelmoraAdType::RewardVideo, handle, nullptr);
}
bool VelmoraPlatformBridgeBase::ShowInterstitialAd(const VelmoraPlatformAdHandlePtr& handle) {
  return ShowAd(VelmoraAdType::Interstitial, handle, nullptr);
}
// The options are a borrowed pointer handed on as it came, null included; ownership stays with the
// caller.
bool VelmoraPlatformBridgeBase::ShowBannerAd(const VelmoraPlatformAdHandlePtr& handle,
                                             const VelmoraAdShowOptions* options) {
  return ShowAd(VelmoraAdType::Banner, handle, options);
}
// Takes the same path as the banner: options given for a splash advert reach ShowAd unchanged, and
// only the kind tells the two apart.
bool VelmoraPlatformBridgeBase::ShowSplashAd(const VelmoraPlatformAdHandlePtr& handle,
                                             const VelmoraAdShowOptions* options) {
  return ShowAd(VelmoraAdType::Splash, handle, options);
}

}  // namespace velmora
