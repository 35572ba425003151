// Frame-coherent pointer state built from queued host events.
#include "ombrix/core/input.h"

#include <mutex>

namespace ombrix {
namespace {

using EventKind = Input::PointerAction;
struct PointerEvent {
  EventKind kind;
  Vector2 position;
};

// The mutex guards queued, which Queue fills and BeginFrame empties; the flags and position are
// only changed by BeginFrame and Reset, so they stay the same throughout a frame.
struct InputState {
  std::mutex mutex;  // the host may queue from its event thread
  std::vector<PointerEvent> queued;
  bool down = false, held = false, up = false, moved = false;
  bool captured = false;
  bool seen = false;
  Vector2 position;
  Input::QueueObserver observer;
};

InputState& State() {
  static InputState state;
  return state;
}

void Queue(EventKind kind, Vector2 position) {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    s.queued.push_back({kind, position});
  }
  // Runs after the scope above has released the mutex, which is not recursive, so the observer may
  // call back into Input.
  if (s.observer) s.observer(kind, position);
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && !State().captured && State().down; }
bool Input::GetMouseButton(int button) {
  // A press and release applied in the same frame leave held false but down true; testing both
  // lets that quick tap still read as pressed for one frame.
  return button == 0 && !State().captured && (State().held || State().down);
}
bool Input::GetMouseButtonUp(int button) { return button == 0 && !State().captured && State().up; }
Vector2 Input::mousePosition() { return State().position; }

int Input::touchCount() {
  auto& s = State();
  // up counts as a touch, so the Ended phase can be read for one frame before the count drops to
  // 0.
  return !s.captured && (s.down || s.held || s.up) ? 1 : 0;
}

Input::PointerState Input::RawPointer() {
  const auto& s = State();
  return {s.down, s.held, s.up, s.seen, s.position};
}

void Input::SetCaptured(bool captured) { State().captured = captured; }
bool Input::isCaptured() { return State().captured; }

Touch Input::GetTouch(int index) {
  auto& s = State();
  TouchPhase phase = s.down     ? TouchPhase::Began
                     : s.up     ? TouchPhase::Ended
                     : s.moved  ? TouchPhase::Moved
                                : TouchPhase::Stationary;
  return {index, s.position, phase};
}

void Input::QueuePointerDown(Vector2 position) { Queue(EventKind::Down, position); }
void Input::QueuePointerUp(Vector2 position) { Queue(EventKind::Up, position); }
void Input::QueuePointerMove(Vector2 position) { Queue(EventKind::Move, position); }
void Input::SetQueueObserver(QueueObserver observer) { State().observer = std::move(observer); }

void Input::BeginFrame() {
  auto& s = State();
  std::vector<PointerEvent> events;
  {
    std::lock_guard lock(s.mutex);
    // Swapping keeps the lock short; an event queued while the loop below runs waits for the next
    // frame.
    events.swap(s.queued);
  }
  // held is left alone here, since it spans frames until an Up arrives.
  s.down = s.up = s.moved = false;
  for (const auto& e : events) {
    s.seen = true;
    // Accumulates over the batch, so a pointer that leaves and returns to its old position still
    // counts as moved.
    s.moved = s.moved || !(e.position == s.position);
    s.position = e.position;
    if (e.kind == EventKind::Down) {
      s.down = true;
      s.held = true;
    } else if (e.kind == EventKind::Up) {
      // An Up without a press before it does not raise up.
      s.up = s.held || s.down;
      s.held = false;
    }
  }
}

void Input::Reset() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.queued.clear();
  // Unlike BeginFrame this also drops held, so no press carries over; the observer stays
  // registered.
  s.down = s.held = s.up = s.moved = false;
  s.captured = false;
  s.seen = false;
  s.position = {};
}

}  // namespace ombrix
