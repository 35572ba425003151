// Routine scheduling against game time.
#include "ombrix/core/routine.h"

#include "ombrix/core/log.h"
#include "ombrix/core/time.h"

namespace ombrix {

namespace {
// Game time is a sum of steps; allow for its rounding so that 0.5 s after 30 frames of 1/60 is due.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept { Log::Exception(std::current_exception()); }

bool Routine::IsDue(double now, std::int64_t frame) const {
  if (done()) return false;
  const auto& promise = handle_.promise();
  return frame >= promise.notBeforeFrame && now + kTimeEpsilon >= promise.wakeAt;
}

void Routine::Resume() {
  if (!done()) handle_.resume();
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const noexcept {
  handle.promise().wakeAt = Time::timeAsDouble() + seconds;
  handle.promise().notBeforeFrame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
  handle.promise().wakeAt = 0;
  handle.promise().notBeforeFrame = Time::frameCount() + 1;
}

}  // namespace ombrix
