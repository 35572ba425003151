// The battle world with the game's own battle display and feature panels in place of its small
// stand-ins, wired as the game scene wires them.
#pragma once
#include "battle/battle_world.h"
#include "game/scenes/battle_features.h"
#include "game/ui/battle_hud.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/core/screen.h"

namespace dreamweave::testing {

class BattleScreenWorld : public BattleWorld {
 protected:
  // On the save file written so far: the display and the features at the reference screen size, the
  // start-up run and one frame stepped. ui, player, enemy and sound are the display's and the features'.
  void BootGameScreen() {
    ombrix::Screen::SetSize(1080, 1920);
    ombrix::InstallUiAutomation();
    using ombrix::GameObject;
    auto* config = GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    auto* enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    hud = BuildBattleHud();
    features = AddBattleFeatures(hud);
    ui = hud.uiManager;
    player = features.playerAttack;
    enemy = features.enemyController;
    sound = features.soundManager;

    auto* root = GameObject::Create("GameManager", nullptr, false);
    game = root->AddComponent<GameManager>();
    game->ConfigManager = config;
    game->SaveManager = save;
    game->EnemyManager = enemies;
    WireBattleFeatures(features, hud, game, enemies);
    UIManager::instance = ui;
    root->SetActive(true);
    Frames(1);
  }

  BattleHud hud;
  BattleFeatures features;
};

}  // namespace dreamweave::testing
