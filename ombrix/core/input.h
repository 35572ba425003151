// Pointer and touch state of the current frame. The host queues raw pointer events between frames; the
// engine applies them at the start of a frame, so "went down this frame" holds for exactly one frame.
// The primary pointer doubles as touch 0 (a mouse acts as a finger). While something modal covers the
// app (a full-screen advert), input is captured: the app's getters see no press and no touch, and only
// the UI event system, which hands presses to that topmost layer, reads the real state. Main thread.
#pragma once
#include <functional>
#include <vector>

#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

class OMBRIX_API Input {
 public:
  // Primary button (0) or touch only; other buttons answer false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left.
  static Vector2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);

  // The real state, whatever the capture: for the UI event system only.
  struct PointerState {
    bool down = false, held = false, up = false;
    bool seen = false;  // any pointer event yet: before one there is no position to hover at
    Vector2 position;
  };
  static PointerState RawPointer();
  // Captures (true) or releases the app's input; the getters above answer "nothing pressed" meanwhile.
  static void SetCaptured(bool captured);
  static bool isCaptured();

  // Host side: events queued for the next frame.
  static void QueuePointerDown(Vector2 position);
  static void QueuePointerUp(Vector2 position);
  static void QueuePointerMove(Vector2 position);
  // Told of every pointer event as it is queued (a session recorder listens); empty to stop.
  enum class PointerAction { Down, Up, Move };
  using QueueObserver = std::function<void(PointerAction, Vector2)>;
  static void SetQueueObserver(QueueObserver observer);
  // Applies the queued events as this frame's state. Called by the engine once per frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace ombrix
