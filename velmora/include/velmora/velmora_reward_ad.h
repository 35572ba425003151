// The former name of the rewarded video advert, kept for older callers.
#pragma once
#include "velmora/velmora_reward_ad_base.h"

namespace velmora {

/// Behaves as VelmoraRewardVideoAd; nothing in the layer makes one.
class [[deprecated("Use VelmoraRewardVideoAd instead.")]] VelmoraRewardAd final : public VelmoraRewardAdBase {
 public:
  /// A new advert registered with the event router.
  static std::shared_ptr<VelmoraRewardAd> Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                 VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId);

 private:
  using VelmoraRewardAdBase::VelmoraRewardAdBase;
};

}  // namespace velmora
