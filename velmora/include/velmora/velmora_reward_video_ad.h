// A rewarded video advert, the kind the game shows for its rewards.
#pragma once
#include "velmora/velmora_export.h"
#include "velmora/velmora_reward_ad_base.h"

namespace velmora {

/// Made by the loader on a successful reward video load. Threading and ownership as VelmoraAd.
class VELMORA_API VelmoraRewardVideoAd final : public VelmoraRewardAdBase {
 public:
  /// A new advert registered with the event router. For the loader.
  static std::shared_ptr<VelmoraRewardVideoAd> Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                      VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId);

 private:
  using VelmoraRewardAdBase::VelmoraRewardAdBase;
};

}  // namespace velmora
