// Registration and activation of the enemy.
#include "game/managers/enemy_manager.h"

#include "game/battle/enemy_controller.h"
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
  // Shows the saved enemy health and stage.
  if (auto* controller = enemy->GetComponent<EnemyController>()) controller->Init();
}

}  // namespace dreamweave
