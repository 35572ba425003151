// The start-up sequence and the two formulas of the game core.
#include "game/managers/game_manager.h"

#include <algorithm>

#include "game/battle/player_attack.h"
#include "game/format/checked_math.h"
#include "game/format/strict_float.h"
#include "game/format/text_format.h"
#include "game/managers/ad_manager.h"
#include "game/managers/config_manager.h"
#include "game/managers/dream_ornament_manager.h"
#include "game/managers/enemy_manager.h"
#include "game/managers/off_line_manager.h"
#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "game/ui/panels/toast_label.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {

void GameManager::Awake() { RunStartup(); }

void GameManager::Start() {
  if (auto* save = dreamweave::SaveManager::Inst()) ToastLabel::Post(save->TakePlayerNotice());
}

std::string GameManager::LevelUpMessage(std::int32_t newLevel, std::int32_t levelUpCount) {
  if (levelUpCount > 1)
    return FormatText(ombrix::StringTable::GetPlural("battle.level_up_several", levelUpCount), newLevel, levelUpCount);
  return FormatText(ombrix::StringTable::Get("battle.level_up"), newLevel);
}

void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Tables first (a new save record takes its enemy health from the stage table), then the save record,
// then everything that reads it. Each manager that joins the game adds its call at its numbered place.
void GameManager::RunStartup() {
  // 1. Register.
  Instance = this;

  // 2. The stage and level tables. Without them a new record would get no enemy health and every
  //    lookup would answer 0, so the start-up stops here and leaves the save file untouched.
  if (ConfigManager) ConfigManager->Init();
  auto* config = dreamweave::ConfigManager::Instance();
  if (!config || !config->IsReady()) {
    ombrix::Log::Error("游戏配置表不可用，启动已停止：存档未读取，也未改动");
    return;
  }

  // 3. The save record: registers the owner and loads, migrates or creates the record.
  if (SaveManager) SaveManager->Init();

  // 4. The reward-ad manager, which starts advertising initialisation.
  if (AdManager) AdManager->Init();
  // 5. The battle display (a plain assignment; no call into it).
  dreamweave::UIManager::instance = UIManager;
  // 6. The ornament levels' owner.
  if (DreamOrnamentManager) DreamOrnamentManager->Init();

  // 7. The enemy, shown with its saved health and stage.
  if (EnemyManager) EnemyManager->Init();

  // 8. The player: clamps the saved health and writes the save (a first run's first write).
  if (playerAttack) playerAttack->Init();
  // 9. The offline reward.
  if (OffLineManager) OffLineManager->Init();
  // 10. The music and hit sound at the saved volume.
  if (SoundManager) SoundManager->Init();
  // 11. The pray buff's day rollover.
  CheckPrayAdDayReset();

  _started = true;
}

std::int64_t GameManager::GetCurrentMaxHp() const {
  auto* save = dreamweave::SaveManager::Inst();
  if (!save) return 0;
  const SaveData& record = save->saveData();
  const std::int64_t base = SaturatingAdd<std::int64_t>(record.maxHp, record.dieCount);
  // The SelfDmg ornament's level is the record's field (what the ornament manager answers for it).
  const std::int32_t level = record.ornamentSelfDmgLv;
  float factor = 1.0f - static_cast<float>(level) * 0.01f;
  factor = std::max(factor, 0.01f);
  const float product = static_cast<float>(base) * factor;
  return SaturatingToInt64(product);
}

void GameManager::AddExp() {
  auto* save = dreamweave::SaveManager::Inst();
  auto* config = dreamweave::ConfigManager::Instance();
  if (!save || !config) return;
  SaveData& record = save->saveData();
  std::int64_t add = config->GetStageExp(record.enemyLevel);
  if (record.expAddPercent >= 1) {
    const float m = static_cast<float>(record.expAddPercent) / 100.0f + 1.0f;
    const float x = m * static_cast<float>(add);
    add = RoundHalfEvenToInt64(x);
  }
  const auto r = config->AddPlayerExp(record.lv, record.exp, add);
  record.lv = r.newLevel;
  record.exp = r.newExp;
  if (r.levelUpCount >= 1) {
    ombrix::Log::Info(FormatText("升级了！当前等级：{0}，一共升了{1}级", r.newLevel, r.levelUpCount));
    ToastLabel::Post(LevelUpMessage(r.newLevel, r.levelUpCount));
  }
}

}  // namespace dreamweave
