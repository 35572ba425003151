// The base of the rewarded advert classes: adds the reward-verified event and the reward listener.
#pragma once
#include <memory>

#include "velmora/velmora_ad.h"
#include "velmora/velmora_ad_listeners.h"
#include "velmora/velmora_export.h"
#include "velmora/velmora_reward_verification_event_args.h"

namespace velmora {

/// A rewarded advert. Threading and ownership as VelmoraAd.
class VELMORA_API VelmoraRewardAdBase : public VelmoraAd {
 public:
  /// Raised on a native "reward" event that carries data, before the listener's OnRewardVerify, with the
  /// same arguments object. At most once per native "show" event and only after it: a reward event
  /// before the advert was shown, or a second one for the same show, is logged as a warning and dropped.
  VelmoraEvent<const VelmoraRewardVerificationEventArgs&> RewardVerified;

  /// Replaces the listener; null clears it.
  void SetInteractionListener(std::shared_ptr<IVelmoraRewardAdInteractionListener> listener) {
    interactionListener = std::move(listener);
  }
  /// Same as SetInteractionListener.
  void SetRewardAdInteractionListener(std::shared_ptr<IVelmoraRewardAdInteractionListener> listener) {
    SetInteractionListener(std::move(listener));
  }

 protected:
  using VelmoraAd::VelmoraAd;
  void HandleNativeEvent(const VelmoraNativeEvent& nativeEvent) override;
  bool ShowInternal(const VelmoraAdShowOptions* options) override;
  void DestroyInternal() override;
  void OnShown() override;
  void OnClicked() override;
  void OnClosed() override;

 private:
  enum class RewardState { NotShown, Owed, Paid };
  bool TakeOwedReward();

  std::shared_ptr<IVelmoraRewardAdInteractionListener> interactionListener;
  RewardState reward_ = RewardState::NotShown;
};

}  // namespace velmora
