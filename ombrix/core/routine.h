// Timed routines: coroutines a component starts, which wait game seconds or a frame between steps.
// A routine runs at once up to its first wait; the engine resumes it after Update, once per frame at
// most. Main thread.
#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Routine {
 public:
  struct promise_type {
    double wakeAt = 0;               // game time at which the routine may resume
    std::int64_t notBeforeFrame = 0;  // never resumes in the frame it suspended
    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  bool IsDue(double now, std::int64_t frame) const;
  void Resume();

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await WaitForSeconds{s}: resume on the first frame whose game time reaches s seconds from now.
struct OMBRIX_API WaitForSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame.
struct OMBRIX_API NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Identifies a started routine, for StopRoutine. Empty when starting failed.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace ombrix
