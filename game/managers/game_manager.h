// The game scene's root component: runs the start-up sequence that initialises every manager of the
// scene in a fixed order, answers the player's maximum health and grants a kill's experience.
// The references are set by the scene builder (game/scenes); the class sets none of them. Main thread.
#pragma once
#include <cstdint>
#include <string>

#include "ombrix/core/component.h"

namespace dreamweave {

class ConfigManager;
class SaveManager;
class EnemyManager;
class UIManager;
class OffLineManager;
class DreamOrnamentManager;
class AdManager;
class SoundManager;
class EnemyController;
class PlayerAttack;

class GameManager : public ombrix::Component {
 public:
  // The registered scene instance (the last one created), or null.
  static inline GameManager* Instance = nullptr;

  // Set in the scene; a reference left null skips its start-up step.
  dreamweave::UIManager* UIManager = nullptr;
  dreamweave::EnemyManager* EnemyManager = nullptr;
  dreamweave::SaveManager* SaveManager = nullptr;
  dreamweave::ConfigManager* ConfigManager = nullptr;
  dreamweave::OffLineManager* OffLineManager = nullptr;
  dreamweave::DreamOrnamentManager* DreamOrnamentManager = nullptr;
  dreamweave::AdManager* AdManager = nullptr;
  dreamweave::SoundManager* SoundManager = nullptr;
  EnemyController* enemyController = nullptr;  // the player's hit reaches the enemy through this
  PlayerAttack* playerAttack = nullptr;

  // The player's maximum health: (maxHp + dieCount) × max(1 − SelfDmg level × 0.01, 0.01) in single
  // precision, truncated toward zero. 0 when no save record is loaded.
  std::int64_t GetCurrentMaxHp() const;
  // Grants the current stage's kill experience (with the gift-code bonus) and applies the level-ups.
  // Writes neither the file nor the display; a level up is announced on the toast.
  void AddExp();
  // The on-screen line for level-ups (kills and offline claims alike).
  static std::string LevelUpMessage(std::int32_t newLevel, std::int32_t levelUpCount);

  // The pray buff's day bookkeeping (game_manager_pray.cpp). A local date later than the record's
  // prayAdLastDate starts a new day: the count and any running buff are cleared, and the toast says what
  // was. An earlier date (a clock set back, a trip west) changes nothing: what the player bought stays,
  // and moving the clock back does not give the day's adverts again.
  void CheckPrayAdDayReset();
  // The day check, then whether today's pray adverts are below the daily limit.
  bool CanWatchPrayAd();
  static constexpr std::int32_t PRAY_AD_DAILY_LIMIT = 10;

  // False when the start-up stopped early (the tables could not be loaded); the managers after that
  // point stay uninitialised and must do nothing per frame.
  bool isStarted() const { return _started; }

 protected:
  void Awake() override;
  // Once the whole scene (its toast included) exists: tells the player what the save's start could not
  // read, so that lost or recovered progress never goes unmentioned.
  void Start() override;
  void OnDestroy() override;

 private:
  void RunStartup();
  // Today's local date as year × 10000 + month × 100 + day.
  static std::int32_t GetCurrentDateNumber();
  bool _started = false;
  std::int32_t _clockBehindLogged = 0;  // the date whose lag behind the record was logged (once)
};

}  // namespace dreamweave
