// The game scene's objects. Each manager has an object of its own at the root: the save manager's
// object must be a root, because surviving scene loads is marked on roots.
#include "game/scenes/game_scene.h"

#include "game/battle/frame_rate_lock.h"
#include "game/managers/config_manager.h"
#include "game/managers/enemy_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/scenes/battle_features.h"
#include "game/scenes/save_debug_controls.h"
#include "game/ui/battle_hud.h"
#include "game/ui/startup_error_card.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/scene_manager.h"

namespace dreamweave {

using ombrix::GameObject;

void BuildGameScene() {
  GameObject::Create("FrameRateLock")->AddComponent<FrameRateLock>();
  auto* config = GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
  auto* save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  auto* enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
  // The battle display, then the combat components, sound and feature panels on it.
  const BattleHud hud = BuildBattleHud();
  const BattleFeatures features = AddBattleFeatures(hud);

  // Created inactive so that its start-up (Awake) runs only once its references are set.
  auto* root = GameObject::Create("GameManager", nullptr, /*active=*/false);
  auto* game = root->AddComponent<GameManager>();
  game->ConfigManager = config;
  game->SaveManager = save;
  game->EnemyManager = enemies;
  WireBattleFeatures(features, hud, game, enemies);  // the display, the enemy and the features' managers
  root->SetActive(true);
  // A start-up that stopped (a table missing or broken) leaves placeholders on a battle that cannot
  // run: the player gets a page that says so instead.
  if (!game->isStarted()) BuildStartupErrorCard(hud.canvas, config->loadProblems());
  tools::AdInspector::Install(SaveDebugActions());  // F2; above every panel
}

void RegisterGameScene() {
  ombrix::SceneManager::Register(kGameSceneName, BuildGameScene);
  RegisterSaveDebugCommands();
}

}  // namespace dreamweave
