// Builds the battle screen of the game scene: a portrait canvas with the stage and level at the top,
// the experience bar, the player's character on the left and the enemy on the right drawn from simple
// shapes, their health bars and numbers above them, the anchors of the floating numbers, and an empty
// bar at the bottom for the feature buttons. Main thread.
#pragma once
#include "ombrix/core/game_object.h"

namespace dreamweave {

class UIManager;

struct BattleHud {
  ombrix::GameObject* canvas = nullptr;
  UIManager* uiManager = nullptr;  // its references set to the bars, labels, anchors and number template
  ombrix::GameObject* player = nullptr;      // the character's shapes
  ombrix::GameObject* enemy = nullptr;
  ombrix::GameObject* featureBar = nullptr;  // a horizontal layout for the feature buttons
};

// Creates the canvas (and an event system when the scene has none) with everything on it.
BattleHud BuildBattleHud();

// The floating number's template: a bold outlined label with a group opacity and an HpPreShow.
ombrix::GameObject* BuildHpPreShow(ombrix::GameObject* parent);

}  // namespace dreamweave
