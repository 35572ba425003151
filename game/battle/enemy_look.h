// The enemy's looks by stage (colours and shapes of the figure the battle display builds) and the view
// that shows them: a kill lets the fallen enemy sink in its old look before the next one rises in its
// own. Visual only: stage and health stay in the save record. Main thread; relies on SaveManager.
#pragma once
#include <cstdint>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/math.h"

namespace dreamweave {

enum class EnemyKind { Horned, Slime, Golem, Boss };

struct EnemyLook {
  EnemyKind kind;
  ombrix::Color body, belly, horns, brow;
  bool roundBody;  // an ellipse; otherwise a rounded block
  bool hasHorns;
  bool crowned;
};

// A new ordinary look every three stages, cycling; every tenth stage is a boss.
const EnemyLook& EnemyLookForStage(std::int32_t stage);

// Recolours and reshapes the figure's named parts (Body, Belly, HornL/R, BrowL/R, Crown).
void ApplyEnemyLook(ombrix::GameObject* figure, const EnemyLook& look);

// On the enemy figure: shows the look of the saved stage, at once on its first frame, and kSwapDelay
// after a kill (health refilled or stage changed since the last frame), when the Fall motion has the
// fallen enemy at its lowest; until then the old look sinks.
class EnemyLookView : public ombrix::Component {
 public:
  static constexpr float kSwapDelay = 0.35f;

  EnemyKind shownKind() const { return shown_; }
  bool swapping() const { return remaining_ > 0; }

 protected:
  void Update() override;

 private:
  EnemyKind shown_ = EnemyKind::Horned;
  std::int32_t stage_ = -1;  // the record's stage and health seen last frame; -1 before the first
  std::int64_t hp_ = 0;
  float remaining_ = 0;
};

}  // namespace dreamweave
