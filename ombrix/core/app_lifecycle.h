// What a phone's activity tells a running app (it went to the background, came back, the back key, it
// is being destroyed), posted from any thread and applied on the main thread at the start of the next
// frame (Engine::Step, or earlier in the frame by a host that records its input), in the order posted.
// Relies on Application and Keyboard.
#pragma once
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class AppLifecycleEvent {
  Pause,    // to the background: the save is written at once, the music and a shown advert pause
  Resume,   // back in the foreground
  Back,     // the back key, as the window's Escape
  Destroy,  // the app ends: the session quits the usual way, with its last save
};

// Queues `event` for the next frame (events posted before the engine starts wait for its first). Any
// thread, any time: an app's JNI native for its activity's onPause, onResume, onBackPressed, onDestroy.
OMBRIX_API void PostAppLifecycleEvent(AppLifecycleEvent event);

// Applies the queued events in order: Application::SetInBackground, Keyboard::QueueKeyDown(Escape),
// Application::Quit. Main thread; Engine::Step calls it at the start of every frame unless the host
// does (Engine::setAppliesAppLifecycleEvents).
OMBRIX_API void ApplyAppLifecycleEvents();

}  // namespace ombrix
