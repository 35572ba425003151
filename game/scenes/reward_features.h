// The game screen's rewarded-advert features: the reward advert manager and the offline reward manager
// (each on a root object of its own that stays active), the offline reward popup, the pray panel and the
// pray button in the feature row's reserved place. Relies on the game's managers, panels and ui_kit.
#pragma once
#include "ombrix/core/game_object.h"

namespace dreamweave {

class AdManager;
class GameManager;
class OffLineManager;
class OffLinePopup;
class QiyuanPanel;

struct RewardFeatures {
  AdManager* adManager = nullptr;
  OffLineManager* offLineManager = nullptr;
  OffLinePopup* offLinePopup = nullptr;
  QiyuanPanel* qiyuanPanel = nullptr;
};

// Builds the managers, the popup and the pray panel over `canvas`, and the pray button into `praySlot`
// (none when it is null).
RewardFeatures AddRewardFeatures(ombrix::GameObject* canvas, ombrix::GameObject* praySlot);
// Sets the game root's references to the two managers.
void WireRewardFeatures(const RewardFeatures& features, GameManager* game);

}  // namespace dreamweave
