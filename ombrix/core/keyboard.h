// Keys that act on the whole app rather than on the selected input field: the back key (Escape, which
// Android's back key maps to) and the debugging tools' hot keys.
// The host queues presses between frames; the engine applies them at the start of a frame, so "went
// down this frame" holds for exactly one frame. Main thread, except the queueing.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class KeyCode { F2, Escape };

class OMBRIX_API Keyboard {
 public:
  // Whether the key went down this frame. While the app's input is captured (Input::SetCaptured) only
  // the debugging tools' keys (F2) are seen.
  static bool GetKeyDown(KeyCode key);
  // The same whatever the capture: for the modal layer that captured the input (an advert's back key).
  static bool RawKeyDown(KeyCode key);

  // Host side: a press for the next frame. Any thread.
  static void QueueKeyDown(KeyCode key);
  // Told of every press as it is queued (a session recorder listens); empty to stop.
  static void SetQueueObserver(std::function<void(KeyCode)> observer);
  // Applies the queued presses as this frame's state. Called by the engine once per frame.
  static void BeginFrame();
  static void Reset();

  // The key of a name as scripts write it ("F2"); none for another name.
  static std::optional<KeyCode> FromName(std::string_view name);
  // Every accepted name, comma-separated, for error messages.
  static std::string Names();
};

}  // namespace ombrix
