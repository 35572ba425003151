// Fixes the game's frame pacing: vertical sync off and 60 frames per second, set when the component is
// created. Relies on ombrix Application's pacing settings, which the host honours.
#pragma once
#include "ombrix/core/component.h"

namespace dreamweave {

class FrameRateLock : public ombrix::Component {
 protected:
  void Awake() override;
};

}  // namespace dreamweave
