// The enemy's combat component: shows the saved enemy at start-up and applies the player's hits. The
// enemy's whole state (stage number, current and full health) lives in the save record. Main thread.
// Relies on SaveManager, ConfigManager, GameManager and the battle display (UIManager).
#pragma once
#include <cstdint>
#include <optional>

#include "ombrix/core/component.h"

namespace dreamweave {

class EnemyController : public ombrix::Component {
 public:
  static constexpr std::int32_t MAX_ENEMY_LEVEL = 100;  // the last stage; a kill there replays it

  // Shows the saved enemy health and stage.
  void Init();
  // One hit: lowers the enemy's health and, at 0 or below, grants the kill, advances the stage and
  // brings in the next enemy at full health. Writes no file; the hit's end does.
  void Hurt(std::int64_t atkValue);

  // The full health of a stage: its own row, or, for a stage without one, the highest row below it
  // (logged). None when the table has no row at or below the stage.
  static std::optional<std::int64_t> StageFullHp(std::int32_t stage);
};

}  // namespace dreamweave
