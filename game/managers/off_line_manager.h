// Offline rewards: keeps the last-seen time stamp in the save record current while the game runs, and at
// the game scene's start turns the time away (capped) into pending experience, offered on the offline
// popup once, or twice over after a rewarded advert. A scene component on an object of its own that stays
// active, so the stamp is refreshed all session long. Main thread.
// Relies on SaveManager, ConfigManager, UIManager, AdManager and ombrix WallClock and Time.
#pragma once
#include <cstdint>

#include "ombrix/core/component.h"

namespace ombrix {
class GameObject;
}

namespace dreamweave {

class OffLineManager : public ombrix::Component {
 public:
  // The registered instance (the last one whose Init ran), or null.
  static OffLineManager* Instance() { return instance_; }

  float offlineRate = 0.5f;          // offline earnings relative to online ones
  float killOneMonsterSec = 3600.0f;  // assumed online seconds per kill
  std::int32_t maxOfflineHour = 8;   // the longest time away that still earns
  float saveIntervalSec = 10.0f;     // seconds between two writes of the time stamp
  ombrix::GameObject* offlinePanel = nullptr;  // the offline reward popup

  // Experience waiting to be claimed; memory only (leaving without claiming forfeits it).
  std::int64_t PendingOfflineExp() const { return _pendingOfflineExp; }
  // How long the player was away, as measured at the start (not capped; 0 when nothing was measured).
  std::int64_t OfflineSeconds() const { return _offlineSeconds; }
  // The longest time away that earns, in seconds.
  std::int64_t MaxOfflineSeconds() const;

  void Init();
  // Measures the time since the stored stamp, sets the pending experience and moves the stamp to now.
  void CalcOfflineReward();
  // Adds the pending experience once.
  void ClaimNormal();
  // Shows the doubling advert; its verified reward claims twice the pending experience.
  void OnClick_DoubleOfflineExp();
  // The doubling advert's reward action. A late reward after a single claim pays the other half.
  void ClaimAdDouble();
  // Writes the current time as the stamp.
  void SaveOfflineStamp();

  // The pending experience for `seconds` away at a stage's kill experience, with the given settings:
  // floor(seconds × stageExp / killOneMonsterSec × offlineRate), never negative.
  static std::int64_t OfflineExp(std::int64_t seconds, std::int64_t stageExp, float killOneMonsterSec,
                                 float offlineRate);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void RefreshPanelShow();
  // Adds `add` experience to the record, saves, logs the level-ups with `pattern`, tells the player
  // (howKey: the table key of the claim's kind) and ends the offer.
  void Claim(std::int64_t add, const char* pattern, const char* howKey);
  static std::int64_t GetUnixTimeStamp();

  std::int64_t _pendingOfflineExp = 0;
  // What a single claim took while the doubling advert's late reward could still come: that reward
  // pays the same again.
  std::int64_t _unpaidDoubleHalf = 0;
  std::int64_t _offlineSeconds = 0;
  float _saveTimer = 0;
  bool isInit = false;

  static inline OffLineManager* instance_ = nullptr;
};

}  // namespace dreamweave
