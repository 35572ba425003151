// The former name of the rewarded video advert, kept for older callers.
#pragma once
#include "velmora/velmora_export.h"
#include "velmora/velmora_reward_ad_base.h"

namespace velmora {

/// Behaves as VelmoraRewardVideoAd; nothing in the layer makes one. (The standard attribute and the
/// export mark cannot share one class head, so the deprecation is declared on its own first.)
class [[deprecated("Use VelmoraRewardVideoAd instead.")]] VelmoraRewardAd;
class VELMORA_API VelmoraRewardAd final : public VelmoraRewardAdBase {
 public:
  /// A new advert registered with the event router.
  static std::shared_ptr<VelmoraRewardAd> Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                 VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId);

 private:
  using VelmoraRewardAdBase::VelmoraRewardAdBase;
};

}  // namespace velmora
