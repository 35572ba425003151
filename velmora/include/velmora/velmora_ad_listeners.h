// Listener interfaces an advert calls after raising its matching event. Skips have no listener method;
// they reach only the `Skipped` event.
#pragma once
#include "velmora/velmora_export.h"
#include "velmora/velmora_reward_verification_event_args.h"

namespace velmora {

/// Called on the main thread. The advert keeps the listener alive (it holds a std::shared_ptr) until the
/// listener is replaced or cleared.
class VELMORA_API IVelmoraRewardAdInteractionListener {
 public:
  virtual ~IVelmoraRewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdClick() = 0;
  virtual void OnAdClose() = 0;
  /// Gets the same arguments object the `RewardVerified` handlers got just before.
  virtual void OnRewardVerify(const VelmoraRewardVerificationEventArgs& args) = 0;
};

/// Called on the main thread; kept alive by the advert while set.
class VELMORA_API IVelmoraInterstitialAdInteractionListener {
 public:
  virtual ~IVelmoraInterstitialAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdClick() = 0;
  virtual void OnAdClose() = 0;
};

/// Called on the main thread; kept alive by the advert while set.
class VELMORA_API IVelmoraBannerAdInteractionListener {
 public:
  virtual ~IVelmoraBannerAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdClick() = 0;
  virtual void OnAdClose() = 0;
};

/// Called on the main thread; kept alive by the advert while set.
class VELMORA_API IVelmoraSplashAdInteractionListener {
 public:
  virtual ~IVelmoraSplashAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdClick() = 0;
  virtual void OnAdClose() = 0;
};

}  // namespace velmora
