// Frame time: the step of the current frame, game time and frame count, advanced once per frame by the
// engine from a frame clock. A fixed-step clock makes headless runs deterministic.
#pragma once
#include <chrono>
#include <cstdint>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// Tells the engine how much game time the next frame covers.
class OMBRIX_API IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  virtual double NextDelta() = 0;
};

// Every frame covers the same step (headless runs, tests).
class OMBRIX_API FixedStepClock final : public IFrameClock {
 public:
  explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextDelta() override { return step_; }
  double step() const { return step_; }

 private:
  double step_;
};

// Real elapsed time between frames, capped so that a stall (a debugger, a dragged window) does not make
// one frame cover seconds of game time.
class OMBRIX_API RealFrameClock final : public IFrameClock {
 public:
  static constexpr double kMaximumDelta = 1.0 / 3.0;
  double NextDelta() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

// The current frame's time. Game time (deltaTime, time) runs at timeScale; unscaled time is the run's
// own and always advances, so a run's length and anything drawn over a paused game keep going.
// Main thread.
class OMBRIX_API Time {
 public:
  static float deltaTime() { return static_cast<float>(delta_); }
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float unscaledDeltaTime() { return static_cast<float>(unscaled_delta_); }
  static double unscaledTimeAsDouble() { return unscaled_time_; }
  static std::int64_t frameCount() { return frame_count_; }
  // Seconds of real time since the engine started.
  static double realtimeSinceStartup();
  // 1 by default; 0 stops game time (a paused app). Takes effect from the next frame.
  static float timeScale() { return static_cast<float>(scale_); }
  static void set_timeScale(float scale) { scale_ = scale > 0 ? scale : 0.0; }

 private:
  friend class Engine;
  static void Reset();
  static void Advance(double delta);

  static inline double delta_ = 0;
  static inline double time_ = 0;
  static inline double unscaled_delta_ = 0;
  static inline double unscaled_time_ = 0;
  static inline double scale_ = 1;
  static inline std::int64_t frame_count_ = 0;
  static inline std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace ombrix
