// Frame clocks and the frame time state.
#include "ombrix/core/time.h"

#include <algorithm>

namespace ombrix {

double RealFrameClock::NextDelta() {
  auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return 0.0;
  }
  double delta = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(delta, 0.0, kMaximumDelta);
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Time::Reset() {
  delta_ = 0;
  time_ = 0;
  frame_count_ = 0;
  start_ = std::chrono::steady_clock::now();
}

void Time::Advance(double delta) {
  delta_ = delta;
  time_ += delta;
  ++frame_count_;
}

}  // namespace ombrix
