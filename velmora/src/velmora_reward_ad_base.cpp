// Rewarded adverts: the reward event with its arguments, listener calls after each event, and the two
// sealed classes' factories.
#include "velmora/velmora_reward_ad_base.h"

#include "ombrix/core/log.h"

#include "velmora/velmora_platform_bridge.h"
#include "velmora/velmora_reward_video_ad.h"
#include "velmora_native_event.h"

// The deprecated class is defined here, so its own name must not warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "velmora/velmora_reward_ad.h"
#include "velmora_layer_access.h"

namespace velmora {

// Drives rewarded adverts through the bridge and pays out their rewards. A native event first arms
// the reward if it is a show, then goes through the base class, and a reward event with details is
// finally passed to the event subscribers and the listener. The reward_ state links these steps,
// so a reward counts only after a show. The factories register each new advert with the router.
bool VelmoraRewardAdBase::ShowInternal(const VelmoraAdShowOptions*) { return Bridge()->ShowRewardVideoAd(PlatformHandle()); }

void VelmoraRewardAdBase::DestroyInternal() { Bridge()->DestroyAd(PlatformHandle()); }

void VelmoraRewardAdBase::OnShown() {
  VelmoraAd::OnShown();
  Notify(interactionListener, &IVelmoraRewardAdInteractionListener::OnAdShow);
}

void VelmoraRewardAdBase::OnClicked() {
  VelmoraAd::OnClicked();
  Notify(interactionListener, &IVelmoraRewardAdInteractionListener::OnAdClick);
}

void VelmoraRewardAdBase::OnClosed() {
  VelmoraAd::OnClosed();
  Notify(interactionListener, &IVelmoraRewardAdInteractionListener::OnAdClose);
}

void VelmoraRewardAdBase::HandleNativeEvent(const VelmoraNativeEvent& nativeEvent) {
  // Each show arms the reward again, whether or not the last one was paid. This is done before the
  // base handling, so code run from there already finds the reward owed.
  if (nativeEvent.EventName == VelmoraNativeEventNames::Show) reward_ = RewardState::Owed;
  VelmoraAd::HandleNativeEvent(nativeEvent);
  // A reward event without details stops here and leaves the reward owed, so a later one with
  // details can still pay.
  if (nativeEvent.EventName != VelmoraNativeEventNames::Reward || !nativeEvent.Data) return;
  // The reward is marked paid before anyone is told, so a handler that causes another reward event
  // cannot be paid twice. The verify flag plays no part here: an unverified reward is used up and
  // delivered too, with the flag in args.
  if (!TakeOwedReward()) return;
  const auto& data = *nativeEvent.Data;
  const auto args = VelmoraLayerAccess::RewardArgs(data.RewardVerify(), data.RewardAmount(), data.RewardName(),
                                                   data.Code(), data.Message());
  RewardVerified.Raise(args);
  if (interactionListener) interactionListener->OnRewardVerify(args);
}

// A caller pays on RewardVerified, so the layer itself holds the line: one reward per show, after it.
bool VelmoraRewardAdBase::TakeOwedReward() {
  // For the events show, reward, reward, show, reward, the first and third rewards pay and the
  // second is dropped.
  switch (reward_) {
    case RewardState::Owed:
      reward_ = RewardState::Paid;
      return true;
    case RewardState::NotShown:
      ombrix::Log::Warning("[Velmora] Dropped a reward event that came before the advert was shown. Slot=" + SlotId());
      return false;
    case RewardState::Paid:
      ombrix::Log::Warning("[Velmora] Dropped a second reward event for one show of the advert. Slot=" + SlotId());
      return false;
  }
  return false;
}

std::shared_ptr<VelmoraRewardVideoAd> VelmoraRewardVideoAd::Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                                   VelmoraPlatformAdHandlePtr handle,
                                                                   std::int64_t spaceId) {
  std::shared_ptr<VelmoraRewardVideoAd> ad(new VelmoraRewardVideoAd(std::move(bridge), std::move(handle), spaceId));
  RegisterWithRouter(ad);
  return ad;
}

std::shared_ptr<VelmoraRewardAd> VelmoraRewardAd::Create(std::shared_ptr<IVelmoraPlatformBridge> bridge,
                                                         VelmoraPlatformAdHandlePtr handle, std::int64_t spaceId) {
  std::shared_ptr<VelmoraRewardAd> ad(new VelmoraRewardAd(std::move(bridge), std::move(handle), spaceId));
  // As in the other factory, the shared pointer must exist before the router can be given it.
  RegisterWithRouter(ad);
  return ad;
}

}  // namespace velmora
#pragma GCC diagnostic pop
