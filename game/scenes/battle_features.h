// What the game screen adds to the battle display: the combat components on the display's character
// and enemy (the attack motion, the enemy's flinch, the revive bar, the automatic-attack label, the hit
// effect), the sound sources, the ornament manager, the feature buttons in the display's bottom row and
// the four panels they open over the battle (dream weave, dream ornaments, gift code, settings), with
// the on-screen toast. Relies on the battle display (BattleHud) and the ombrix UI, tween, animation and
// audio layers.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/scenes/reward_features.h"
#include "game/ui/battle_hud.h"
#include "ombrix/core/game_object.h"
#include "ombrix/ui/localized_text.h"

namespace dreamweave {

class EnemyManager;
class GameManager;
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
  EnemyController* enemyController = nullptr;  // on the display's enemy
  SoundManager* soundManager = nullptr;
  DreamOrnamentManager* dreamOrnamentManager = nullptr;
  DreamWeavePanel* dreamWeavePanel = nullptr;
  DreamOrnamentPanel* dreamOrnamentPanel = nullptr;
  GGPanel* ggPanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  ombrix::GameObject* praySlot = nullptr;  // the feature row's free place for the pray button
  RewardFeatures rewards;                   // the advert managers, the offline popup and the pray panel

  // The feature row's buttons in order: object name, caption (a table key's, following the language),
  // what opening does.
  struct Opener {
    std::string name;
    ombrix::Caption caption;
    std::function<void()> open;
  };
  std::vector<Opener> featureOpeners;
};

// Builds everything onto the display: call right after BuildBattleHud, so that the panels and the toast
// draw over the battle.
BattleFeatures AddBattleFeatures(const BattleHud& hud);
// Sets the scene's references: the game's managers and combat components, and the enemy holder's enemy.
void WireBattleFeatures(const BattleFeatures& features, const BattleHud& hud, GameManager* game, EnemyManager* enemies);

}  // namespace dreamweave
