// The game's owner of rewarded video adverts: initialises the advertising layer at the game scene's
// start, keeps one advert loaded for each of the three reward kinds and runs a feature's reward action
// once the layer reports a verified reward. The account identifiers come from the deployment settings.
// A scene component; main thread. Relies on Velmora, DeploymentSettings and ombrix Application and Log.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ombrix/core/component.h"

namespace velmora {
class VelmoraAdNative;
class VelmoraRewardVideoAd;
}  // namespace velmora

namespace dreamweave {

class AdManager : public ombrix::Component {
 public:
  // Reward kinds: the `type` of every operation.
  static constexpr std::int32_t TYPE_PRAY = 1;
  static constexpr std::int32_t TYPE_DOUBLE_EXP = 2;
  static constexpr std::int32_t TYPE_REVIVE = 3;

  static constexpr const char* DefaultChannel = "store2";
  static constexpr const char* DefaultSubChannel = "release";
  static constexpr const char* DefaultMediaVersion = "1";

  // The registered instance (the last one whose Init ran), or null.
  static AdManager* Instance() { return instance_; }

  // Fills the working copies of the media settings and slot ids from the Android set of the deployment.
  AdManager();
  ~AdManager() override;

  // Registers, then initialises the advertising layer in debug mode.
  void Init();
  // Builds the configuration and initialises the layer; on success makes the loader and preloads all
  // three kinds. A failure is logged once and never retried.
  void InitAdSdk(bool debug);
  void PreloadAllRewardAds();
  // Drops the kind's held advert and requests a new one.
  void LoadRewardAd(std::int32_t type);
  // Shows the kind's advert and remembers onReward for the next verified reward; a kind without an
  // advert is requested instead and onReward is dropped. True when the advert was shown.
  bool ShowRewardAd(std::int32_t type, std::function<void()> onReward);
  bool ShowQiyuanAd(std::function<void()> rewardCallback) { return ShowRewardAd(TYPE_PRAY, std::move(rewardCallback)); }
  bool ShowDoubleExpAd(std::function<void()> rewardCallback) {
    return ShowRewardAd(TYPE_DOUBLE_EXP, std::move(rewardCallback));
  }
  bool ShowReviveAd(std::function<void()> rewardCallback) { return ShowRewardAd(TYPE_REVIVE, std::move(rewardCallback)); }

  // For tests and the panels: the advert held for a kind (null when empty or out of range), and whether
  // a reward action is remembered.
  std::shared_ptr<velmora::VelmoraRewardVideoAd> HeldAd(std::int32_t type) const;
  bool HasRewardCallback() const { return static_cast<bool>(_currentRewardCallback); }
  bool IsAdSdkReady() const { return _adNative != nullptr; }

 protected:
  void OnDestroy() override;

 private:
  void BindRewardEvent(const std::shared_ptr<velmora::VelmoraRewardVideoAd>& ad, std::int32_t type);
  void CleanRewardAd(std::int32_t type);
  void OnRewardVerified(std::int32_t type, bool verified);
  // The slot id of a kind as a positive 64-bit number, or none (unknown kind, empty or malformed).
  std::optional<std::int64_t> SlotOf(std::int32_t type) const;
  // Index 0..2 of a kind, or none.
  static std::optional<std::size_t> IndexOf(std::int32_t type);

  std::string _mediaId, _mediaName, _mediaKey;
  std::string _slot1, _slot2, _slot3;
  std::array<std::shared_ptr<velmora::VelmoraRewardVideoAd>, 3> _rewardAds;  // _rewardAd1.._rewardAd3
  std::unique_ptr<velmora::VelmoraAdNative> _adNative;
  std::function<void()> _currentRewardCallback;
  std::string _platformClientId;

  // Only the newest request of a kind may fill it: an older one that completes late is destroyed, so
  // that no loaded advert is left without an owner.
  std::array<std::uint64_t, 3> _requestSerial{};
  // Callbacks of the layer can outlive the component (a load still pending when the scene closes);
  // they hold this weakly and do nothing once it is gone.
  std::shared_ptr<AdManager*> _alive = std::make_shared<AdManager*>(this);

  static inline AdManager* instance_ = nullptr;
};

}  // namespace dreamweave
