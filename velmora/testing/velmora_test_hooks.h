// Hooks for test suites only: put the layer's process-wide state back to its start, re-run the start-up
// capture, and look inside the dispatch queue. Never called by the layer or by a game.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ombrix {
class SynchronizationContext;
}

namespace velmora::test_hooks {

// Not initialised, no configuration, no main thread or context, empty queue, no pump, empty router
// table and no receiver, no recorded activity. The bridge stays (it is fixed at first use). Call
// between engines, with no other thread using the layer.
void ResetLayerState();
// What the engine's start-up hook does: the calling thread becomes the main thread, its current context
// the main context, and the pump is made when the engine plays.
void CaptureMainThread();
// EnsureMainThreadPump from the calling thread.
void EnsurePump();
// Replaces the captured main context (null: the queue-and-pump path).
void SetMainContext(ombrix::SynchronizationContext* context);
std::size_t PendingActionCount();
std::uint64_t PendingLockAcquisitions();
// Runs the live pump's drain once; false when there is no pump.
bool RunPumpDrain();
// Whether a pump component is live.
bool HasPump();

}  // namespace velmora::test_hooks
