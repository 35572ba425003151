// Registration and activation of the enemy.
#include "game/managers/enemy_manager.h"

#include "ombrix/core/log.h"

namespace dreamweave {

void EnemyManager::Init() {
  instance = this;
  TestEnemyInit();
}

void EnemyManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void EnemyManager::TestEnemyInit() {
  if (!enemy) {
    ombrix::Log::Warning("EnemyManager：场景中没有设置敌人对象");
    return;
  }
  enemy->SetActive(true);
  // The enemy's EnemyController::Init() runs here once the enemy component exists: it shows the saved
  // enemy health.
}

}  // namespace dreamweave
