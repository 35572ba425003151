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
  unscaled_delta_ = 0;
  unscaled_time_ = 0;
  scale_ = 1;
  frame_count_ = 0;
  start_ = std::chrono::steady_clock::now();
}

void Time::Advance(double delta) {
  unscaled_delta_ = delta;
  unscaled_time_ += delta;
  // At scale 1 game time is the same sum of the same steps, bit for bit.
  delta_ = scale_ == 1 ? delta : delta * scale_;
  time_ += delta_;
  ++frame_count_;
}

}  // namespace ombrix
