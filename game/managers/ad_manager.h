// The game's owner of rewarded video adverts: initialises the advertising layer at the game scene's
// start, keeps one advert loaded for each of the three reward kinds and runs a feature's reward action
// once the layer reports a verified reward, whichever of the reward and the close the native library
// reports first, and also when the reward comes late. A show ends when its advert has left the screen
// (its close, or the layer's "uncovered") and the grace for its reward is over. The account identifiers
// come from the deployment settings.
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

  // How long after its advert left the screen without a reward a show waits for the reward (native
  // libraries report the reward and the close in either order) before the player is told it was not
  // finished, and how long a show may go without leaving the screen before it counts as gone (longer
  // than any advert). Seconds of the run's own time in the foreground: time in the background never
  // counts, and the time-out counts only while nothing tells that the advert is still up (the layer's
  // "covering"). A reward later than the grace is still paid (see ShowRewardAd).
  double rewardGraceSeconds = 3;
  double showTimeoutSeconds = 120;

  // Tells the player what became of an advert; none posts on the scene's toast (ToastLabel::Post).
  std::function<void(const std::string&)> toast;

  // What the player is told: keys of the language tables (ombrix::StringTable::Get gives the text).
  static constexpr const char* MSG_UNAVAILABLE = "ads.unavailable";
  static constexpr const char* MSG_CLOSED_EARLY = "ads.closed_early";
  static constexpr const char* MSG_ANOTHER_SHOWING = "ads.another_showing";
  static constexpr const char* MSG_NOT_VERIFIED = "ads.not_verified";
  static constexpr const char* MSG_CONFIRMING = "ads.confirming";
  static constexpr const char* MSG_LATE_REWARD = "ads.late_reward";
  // The key of an advert control's caption while a show's reward is being confirmed (it fits the
  // narrowest one).
  static constexpr const char* LABEL_CONFIRMING = "ads.confirming_label";

  // Registers, then initialises the advertising layer in debug mode.
  void Init();
  // Builds the configuration and initialises the layer; on success makes the loader and preloads all
  // three kinds. A failure is logged once and never retried.
  void InitAdSdk(bool debug);
  void PreloadAllRewardAds();
  // Drops the kind's held advert and requests a new one. The advert of a show in progress is left
  // alone (the show's end reloads the kind; the log says so once a show), so that no watched advert is
  // destroyed unpaid.
  void LoadRewardAd(std::int32_t type);
  // Shows the kind's advert and remembers onReward for its verified reward; a kind without an advert is
  // requested instead and onReward is dropped. While a show is in progress (on screen, or gone and
  // waiting out the grace for its reward) every show is refused, so that no reward goes to another
  // advert's action. A show that ended unpaid keeps its advert and action: a verified reward that comes
  // later still pays (and the player, told it was not finished, is told it arrived), until the kind's
  // next show starts. The player is told of every failure. True when the advert was shown.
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
  // Whether the kind's last show ended unpaid and its late reward may still come.
  bool AwaitsLateReward(std::int32_t type) const;
  bool IsAdSdkReady() const { return _adNative != nullptr; }
  // Between a successful show and its outcome (its close, or the end of the grace for its reward): the
  // controls that start an advert are not pressable meanwhile.
  bool IsShowingAd() const { return _showingType != 0; }
  bool IsShowingAd(std::int32_t type) const { return _showingType == type; }
  // The advert of the show has left the screen and its reward is awaited (the grace): nothing plays.
  bool IsConfirmingReward() const { return _phase == ShowPhase::AwaitingReward; }
  // Shows `message` to the player; the log has the technical lines already.
  void Notify(const std::string& message) const;
  // Shows the text of a MSG_* key in the player's language.
  void NotifyKey(const char* key) const;

 protected:
  // Counts the show's foreground time: ends the grace, and a show that never reports leaving the screen.
  void Update() override;
  void OnDestroy() override;

 private:
  enum class ShowPhase { None, OnScreen, AwaitingReward };
  // A kind's last shown advert after its show ended unpaid, with the action its late reward pays.
  struct EndedShow {
    std::shared_ptr<velmora::VelmoraRewardVideoAd> ad;
    std::function<void()> onReward;
  };
  using AdIdentity = const velmora::VelmoraRewardVideoAd*;  // compared only, never followed

  void BindRewardEvent(const std::shared_ptr<velmora::VelmoraRewardVideoAd>& ad, std::int32_t type);
  void CleanRewardAd(std::int32_t type);
  void OnRewardVerified(std::int32_t type, AdIdentity ad, bool verified);
  void OnLateReward(std::int32_t type, bool verified);
  // The show's advert closed or stopped covering the app: the show ends, or waits for its reward.
  void OnLeftScreen(std::int32_t type, AdIdentity ad);
  bool IsShownAd(std::int32_t type, AdIdentity ad) const;
  // The show is over and the spent advert replaced. Unpaid, it is kept for a late reward with the action.
  void EndShow(bool awaitLateReward);
  // Destroys the kind's ended show's advert and forgets its action.
  void DropEndedShow(std::int32_t type);
  bool CountsTowardsTimeOut() const;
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
  // The kind of the show in progress (0: none), where it stands and for how many foreground seconds,
  // whether it sent its reward event, and whether a deferred reload of its kind was logged.
  std::int32_t _showingType = 0;
  ShowPhase _phase = ShowPhase::None;
  double _phaseSeconds = 0;
  bool _rewardEventThisShow = false;
  bool _deferredLoadLogged = false;
  std::array<EndedShow, 3> _endedShows;

  // Only the newest request of a kind may fill it: an older one that completes late is destroyed, so
  // that no loaded advert is left without an owner.
  std::array<std::uint64_t, 3> _requestSerial{};
  // Callbacks of the layer can outlive the component (a load still pending when the scene closes);
  // they hold this weakly and do nothing once it is gone.
  std::shared_ptr<AdManager*> _alive = std::make_shared<AdManager*>(this);

  static inline AdManager* instance_ = nullptr;
};

}  // namespace dreamweave
