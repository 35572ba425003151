// Enemy hits, kills and the stage progression.
#include "game/battle/enemy_controller.h"

#include <algorithm>

#include "game/format/checked_math.h"
#include "game/format/text_format.h"
#include "game/managers/config_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/log.h"

namespace dreamweave {
namespace {

void ShowEnemy(const SaveData& record) {
  if (UIManager::instance)
    UIManager::instance->UpdateEnemyHp(static_cast<float>(record.enemyMaxHp), static_cast<float>(record.enemyHp));
}

}  // namespace

void EnemyController::Init() {
  if (auto* save = SaveManager::Inst()) ShowEnemy(save->saveData());
}

std::optional<std::int64_t> EnemyController::StageFullHp(std::int32_t stage) {
  auto* config = ConfigManager::Instance();
  if (!config) return std::nullopt;
  if (auto hp = config->FindStageHP(stage)) return hp;
  // A table with gaps must not leave the enemy dead at its non-positive health: the nearest lower row
  // stands in, and the gap is reported so the table gets fixed.
  for (std::int32_t lower = stage - 1; lower >= 1; --lower)
    if (auto hp = config->FindStageHP(lower)) {
      ombrix::Log::Warning(FormatText("关卡{0}没有血量配置，使用关卡{1}的血量", stage, lower));
      return hp;
    }
  ombrix::Log::Error(FormatText("关卡{0}及以下都没有血量配置", stage));
  return std::nullopt;
}

void EnemyController::Hurt(std::int64_t atkValue) {
  auto* save = SaveManager::Inst();
  if (!save) return;
  SaveData& record = save->saveData();
  record.enemyHp = SaturatingSub(record.enemyHp, atkValue);
  ShowEnemy(record);
  if (record.enemyHp > 0) return;

  if (GameManager::Instance) GameManager::Instance->AddExp();
  if (UIManager::instance) UIManager::instance->UpdateExp();

  record.enemyLevel = std::min(SaturatingAdd<std::int32_t>(record.enemyLevel, 1), MAX_ENEMY_LEVEL);
  // Without any usable row the old enemy comes back whole rather than staying at 0 or below.
  const std::int64_t full = StageFullHp(record.enemyLevel).value_or(record.enemyMaxHp > 0 ? record.enemyMaxHp : 1);
  record.enemyHp = full;
  record.enemyMaxHp = full;
  // The next enemy already stands there: its stage and full health, not the one just killed.
  ShowEnemy(record);
}

}  // namespace dreamweave
