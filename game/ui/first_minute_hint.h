// The first-minute hint: on a game nobody has played yet (level 1, stage 1 at full health, no
// experience, deaths or weaves) a pulsing "点击屏幕攻击" tells the new player what to do; the first
// hit that lands ends it for good. A component on the hint's own object, which it hides. Main thread.
// Relies on SaveManager.
#pragma once
#include "ombrix/core/component.h"

namespace ombrix {
class CanvasGroup;
}

namespace dreamweave {

struct SaveData;

class FirstMinuteHint : public ombrix::Component {
 public:
  ombrix::CanvasGroup* group = nullptr;  // optional: pulses the hint's opacity

  // A record with no progress of any kind.
  static bool IsUntouched(const SaveData& record);

 protected:
  void Update() override;

 private:
  float _time = 0;
};

}  // namespace dreamweave
