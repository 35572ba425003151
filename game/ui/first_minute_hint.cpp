// Showing the hint until the first hit.
#include "game/ui/first_minute_hint.h"

#include <cmath>

#include "game/managers/save_manager.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/canvas.h"

namespace dreamweave {

bool FirstMinuteHint::IsUntouched(const SaveData& r) {
  return r.lv == 1 && r.exp == 0 && r.dieCount == 0 && r.dreamWeaveCount == 0 && r.enemyLevel == 1 &&
         r.enemyHp == r.enemyMaxHp;
}

void FirstMinuteHint::Update() {
  auto* save = SaveManager::Inst();
  // Before the start-up has a record, wait; once the record shows any progress, the hint has done its job.
  if (!save) return;
  if (!IsUntouched(save->saveData())) {
    gameObject()->SetActive(false);
    return;
  }
  _time += ombrix::Time::deltaTime();
  if (!group) return;
  // Never fainter than 60 %. The pulse moves in steps of 2 % of full opacity, twenty between its ends:
  // as smooth to the eye as every shade, and a frame that does not reach the next step changes
  // nothing, so the idle screen is not drawn again for it.
  constexpr float kStep = 0.02f;
  const float alpha = 0.8f + 0.2f * std::cos(_time * 4.0f);
  group->set_alpha(std::round(alpha / kStep) * kStep);
}

}  // namespace dreamweave
