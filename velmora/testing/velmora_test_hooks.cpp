// Test-only access to the layer's static state (see velmora_test_hooks.h).
#include "velmora_test_hooks.h"

#include "velmora/velmora_ad_manager.h"
#include "velmora_ad_activity.h"
#include "velmora_ad_cover_watch.h"
#include "velmora_ad_event_router.h"
#include "velmora_ad_sdk_state.h"

namespace velmora {

// Reaches into the layer's static state for tests through two small access structs, which the free
// functions below call. ResetLayerState clears that state piece by piece rather than in one atomic
// step, which is why no other thread may use the layer meanwhile. The remaining functions rerun
// the start-up steps or read and replace single fields.
struct VelmoraAdManagerInternal {
  static void Clear() { VelmoraAdManager::Clear(); }
};

struct VelmoraAdSdk::Internal::TestAccess {
  static void Reset() {
    auto& state = Get();
    state.isInitialized.store(false);
    state.mainThreadId.store(std::thread::id());
    state.mainContext.store(nullptr);
    state.mainEngine.store(nullptr);
    state.pump.store(nullptr);
    // Declared outside the locked block so that the dropped actions are destroyed after the lock
    // is released; destroying what they captured may run code that needs the queue.
    std::vector<std::function<void()>> dropped;
    {
      auto lock = LockPending(state);
      dropped.swap(state.pendingActions);
    }
  }
  static State& Of() { return Get(); }
};

namespace test_hooks {

void ResetLayerState() {
  VelmoraAdSdk::Internal::TestAccess::Reset();
  VelmoraAdManagerInternal::Clear();
  VelmoraAdEventRouter::ResetForTesting();
  ad_activity::Reset();
  ad_cover_watch::Reset();
}

void CaptureMainThread() { VelmoraAdSdk::Internal::CaptureMainSynchronizationContext(); }

void EnsurePump() { VelmoraAdSdk::Internal::EnsureMainThreadPump(); }

void SetMainContext(ombrix::SynchronizationContext* context) {
  // Replaces only the context; the captured main thread id stays.
  VelmoraAdSdk::Internal::TestAccess::Of().mainContext.store(context);
}

std::size_t PendingActionCount() {
  auto& state = VelmoraAdSdk::Internal::TestAccess::Of();
  auto lock = VelmoraAdSdk::Internal::LockPending(state);
  return state.pendingActions.size();
}

std::uint64_t PendingLockAcquisitions() {
  // Reads the counter without LockPending, so looking at it does not take the lock.
  return VelmoraAdSdk::Internal::TestAccess::Of().pendingLockAcquisitions.load();
}

bool RunPumpDrain() {
  auto* pump = VelmoraAdSdk::Internal::TestAccess::Of().pump.load();
  if (!pump) return false;
  pump->Drain();
  return true;
}

bool HasPump() { return VelmoraAdSdk::Internal::TestAccess::Of().pump.load() != nullptr; }

}  // namespace test_hooks
}  // namespace velmora
