// What a phone's activity tells a running app (it went to the background, came back, the back key, it
// is being destroyed), handed to the host from any thread and applied by the session on its main thread
// at the start of each frame, in the order posted. Relies on ombrix/core (Application, Keyboard).
#pragma once
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class AppLifecycleEvent {
  Pause,    // to the background: the save is written at once, the music and a shown advert pause
  Resume,   // back in the foreground
  Back,     // the back key, as the window's Escape
  Destroy,  // the app ends: the session quits the usual way, with its last save
};

// Queues `event` for the session's next frame (events posted before the session starts wait for its
// first). Any thread, any time.
OMBRIX_API void PostAppLifecycleEvent(AppLifecycleEvent event);

// Applies the queued events in order: Application::SetInBackground, Keyboard::QueueKeyDown(Escape),
// Application::Quit. Main thread; the session calls it at the start of every frame.
OMBRIX_API void ApplyAppLifecycleEvents();

}  // namespace ombrix
