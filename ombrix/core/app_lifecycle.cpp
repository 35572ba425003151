// The queue of life-cycle events between the platform's threads and the session's main thread.
#include "ombrix/core/app_lifecycle.h"

#include <mutex>
#include <vector>

#include "ombrix/core/application.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/log.h"

namespace ombrix {
namespace {

struct LifecycleQueue {
  std::mutex mutex;
  std::vector<AppLifecycleEvent> events;
};
LifecycleQueue& Queue() {
  static LifecycleQueue* queue = new LifecycleQueue();  // posted to by threads that may outlive statics
  return *queue;
}

// Going to the background and back logs Application's own line, as the window's minimising does.
void Apply(AppLifecycleEvent event) {
  switch (event) {
    case AppLifecycleEvent::Pause: Application::SetInBackground(true); break;
    case AppLifecycleEvent::Resume: Application::SetInBackground(false); break;
    case AppLifecycleEvent::Back:
      Log::Info("Application: the back key");
      Keyboard::QueueKeyDown(KeyCode::Escape);
      break;
    case AppLifecycleEvent::Destroy:
      Log::Info("Application: the app is being destroyed, ending the run");
      Application::Quit();
      break;
  }
}

}  // namespace

void PostAppLifecycleEvent(AppLifecycleEvent event) {
  std::lock_guard lock(Queue().mutex);
  Queue().events.push_back(event);
}

void ApplyAppLifecycleEvents() {
  std::vector<AppLifecycleEvent> events;
  {
    std::lock_guard lock(Queue().mutex);
    events.swap(Queue().events);
  }
  for (AppLifecycleEvent event : events) Apply(event);
}

}  // namespace ombrix
