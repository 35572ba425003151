// Frame pacing at creation.
#include "game/battle/frame_rate_lock.h"

#include "ombrix/core/application.h"

namespace dreamweave {

void FrameRateLock::Awake() {
  ombrix::Application::SetVSyncCount(0);
  ombrix::Application::SetTargetFrameRate(60);
}

}  // namespace dreamweave
