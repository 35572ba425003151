// The thread-local current context and the main thread's queue.
#include "ombrix/core/synchronization_context.h"

#include "ombrix/core/log.h"

namespace ombrix {
namespace {
// Keeps one context pointer per thread and a locked queue that is run in batches.
thread_local SynchronizationContext* current_context = nullptr;
}

SynchronizationContext* SynchronizationContext::Current() { return current_context; }
void SynchronizationContext::SetCurrent(SynchronizationContext* context) { current_context = context; }

void MainThreadContext::Post(std::function<void()> work) {
  // Calling an empty function would throw, so it is dropped here.
  if (!work) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

std::size_t MainThreadContext::RunPending() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
    // The swap lets items run without the mutex held. Work may therefore call Post without
    // deadlock, and its new item lands in queue_.
    running_.swap(queue_);
  }
  for (auto& work : running_) {
    try {
      work();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  std::size_t ran = running_.size();
  running_.clear();
  return ran;
}

std::size_t MainThreadContext::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace ombrix
