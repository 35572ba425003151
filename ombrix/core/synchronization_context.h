// Work queues that run posted callbacks on one thread. The engine installs a MainThreadContext as the
// current context of its main thread and drains it at the start of every frame.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// A place to post work that another thread will run. Post may be called from any thread.
class OMBRIX_API SynchronizationContext {
 public:
  virtual ~SynchronizationContext() = default;
  virtual void Post(std::function<void()> work) = 0;

  // The context installed on the calling thread, or null. Each thread has its own.
  static SynchronizationContext* Current();
  static void SetCurrent(SynchronizationContext* context);
};

// The main thread's context. Work posted from any thread runs, in the order posted per thread, at the
// next RunPending on the main thread. A failing item is logged as an exception entry and the next runs.
// Work posted while RunPending runs waits for the next call, so a drain always ends.
class OMBRIX_API MainThreadContext final : public SynchronizationContext {
 public:
  void Post(std::function<void()> work) override;
  // Runs everything posted before the call. Main thread only. Returns how many items ran.
  std::size_t RunPending();
  std::size_t PendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;  // reused from frame to frame
};

}  // namespace ombrix
