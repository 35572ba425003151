// The game screen's battle actors and feature panels, built in code: the player character with its
// attack motion, revive bar, automatic-attack label and hit effect; the enemy's figure; the sound
// sources; the bottom row of feature buttons and the four panels they open over the battle (dream
// weave, dream ornaments, gift code, settings), with the on-screen toast. The game scene builder calls
// it with its canvas and wires the answers into GameManager. Relies on the ombrix UI, tween, animation
// and audio layers.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ombrix/core/game_object.h"

namespace dreamweave {

class DreamOrnamentManager;
class DreamOrnamentPanel;
class DreamWeavePanel;
class EnemyController;
class GGPanel;
class PlayerAttack;
class SettingPanel;
class SoundManager;

struct BattleFeatures {
  PlayerAttack* playerAttack = nullptr;
  EnemyController* enemyController = nullptr;  // on the enemy object given
  SoundManager* soundManager = nullptr;
  DreamOrnamentManager* dreamOrnamentManager = nullptr;
  DreamWeavePanel* dreamWeavePanel = nullptr;
  DreamOrnamentPanel* dreamOrnamentPanel = nullptr;
  GGPanel* ggPanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  ombrix::GameObject* battleArea = nullptr;   // the tappable background
  ombrix::GameObject* featureBar = nullptr;   // the bottom row of feature buttons
  ombrix::GameObject* praySlot = nullptr;     // the row's free place for the pray button

  // The feature row's buttons in order: object name, caption, what opening does.
  struct Opener {
    std::string name, caption;
    std::function<void()> open;
  };
  std::vector<Opener> featureOpeners;
};

// Builds everything under canvas (a UI object stretched over the screen). enemy is the enemy's object,
// which gets its figure and the EnemyController; it must be a UI object under canvas. Call after the
// battle display's objects exist, so that the panels and the toast draw over them.
BattleFeatures BuildBattleActors(ombrix::GameObject* canvas, ombrix::GameObject* enemy);
void BuildFeaturePanels(ombrix::GameObject* canvas, BattleFeatures& features);

}  // namespace dreamweave
