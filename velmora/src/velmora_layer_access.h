// The layer's own operations on its public types (event delivery, the load mark, the bridge, the config's
// legacy id and platform options, loaders on a given bridge, reward arguments). The public headers keep
// them private and befriend this type, which only the layer and its tests can see: game code cannot
// forge a reward or reach the bridge.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "velmora/velmora_ad.h"
#include "velmora/velmora_ad_config.h"
#include "velmora/velmora_ad_manager.h"
#include "velmora/velmora_ad_native.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_platform_init_options.h"
#include "velmora/velmora_reward_verification_event_args.h"

namespace velmora {

struct VelmoraNativeEvent;

struct VelmoraLayerAccess final {
  VelmoraLayerAccess() = delete;

  static void HandleNativeEvent(VelmoraAd& ad, const VelmoraNativeEvent& nativeEvent) { ad.HandleNativeEvent(nativeEvent); }
  static void MarkLoaded(VelmoraAd& ad) { ad.MarkLoaded(); }
  static void InferCover(VelmoraAd& ad, bool covering) { ad.InferCover(covering); }
  static std::shared_ptr<IVelmoraPlatformBridge> GetBridge() { return VelmoraAdSdk::GetBridge(); }
  static const std::optional<std::string>& LegacyAppId(const VelmoraAdConfig& config) { return config.LegacyAppId(); }
  static VelmoraPlatformInitOptions ToPlatformOptions(const VelmoraAdConfig& config) { return config.ToPlatformOptions(); }
  static std::unique_ptr<VelmoraAdNative> CreateAdNative(std::shared_ptr<IVelmoraPlatformBridge> bridge) {
    return VelmoraAdManager::CreateAdNative(std::move(bridge));
  }
  static VelmoraRewardVerificationEventArgs RewardArgs(bool rewardVerified, std::int32_t rewardAmount,
                                                       std::optional<std::string> rewardName, std::int32_t code,
                                                       std::optional<std::string> message) {
    return VelmoraRewardVerificationEventArgs(rewardVerified, rewardAmount, std::move(rewardName), code,
                                              std::move(message));
  }
};

}  // namespace velmora
