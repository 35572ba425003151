// The static state behind VelmoraAdSdk (bridge, main-thread record, pending queue, pump) and its private
// nested types. Shared by the facade, the dispatch code and the pump; not part of the public surface.
// As nested types of VelmoraAdSdk they share its export mark, which Velmora::testing, a library of its
// own, needs (Internal::Get and LockPending, MainThreadPump::Drain).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/synchronization_context.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_platform_bridge.h"

namespace velmora {

// Drains the pending queue once per frame on the main thread. Lives on the hidden object
// "VelmoraOmbrixThreadPump", which survives scene loads.
class VelmoraAdSdk::MainThreadPump final : public ombrix::Component {
 public:
  MainThreadPump() { executionBuffer.reserve(8); }
  // One frame's drain: take everything queued so far under the lock, then run it outside the lock.
  void Drain();

 protected:
  void Awake() override;
  void Update() override { Drain(); }
  void OnDestroy() override;

 private:
  std::vector<std::function<void()>> executionBuffer;
};

// Fields in the order the facade documents them. Made on first use of the layer.
struct VelmoraAdSdk::Internal {
  struct State {
    State();
    const std::shared_ptr<IVelmoraPlatformBridge> Bridge;
    std::atomic<ombrix::SynchronizationContext*> mainContext{nullptr};
    // The engine that was running at the capture. Our engine owns its main context, so the context is
    // used only while that engine is still the current one.
    std::atomic<ombrix::Engine*> mainEngine{nullptr};
    // A default id means "not captured": no running thread has it.
    std::atomic<std::thread::id> mainThreadId{};
    std::vector<std::function<void()>> pendingActions;
    std::mutex pendingActionsLock;
    // Written on the main thread only; read elsewhere to skip a needless post.
    std::atomic<MainThreadPump*> pump{nullptr};
    std::atomic<bool> isInitialized{false};
    // Acquisitions of pendingActionsLock, so tests can prove what a frame costs.
    std::atomic<std::uint64_t> pendingLockAcquisitions{0};
    // Re-runs EnsureMainThreadPump on the main thread; made once, posted as often as needed.
    const std::function<void()> ensurePumpCallback;
  };

  struct TestAccess;
  static State& Get();
  // Runs `use` with the captured main context while the engine that owns it still runs, so that the
  // context cannot be destroyed meanwhile; false (not run) when there is none or its engine is gone.
  static bool WithLiveMainContext(State& state, const std::function<void(ombrix::SynchronizationContext&)>& use);
  static std::unique_lock<std::mutex> LockPending(State& state);
  static void EnsureMainThreadPump() { VelmoraAdSdk::EnsureMainThreadPump(); }
  static void CaptureMainSynchronizationContext() { VelmoraAdSdk::CaptureMainSynchronizationContext(); }
  static void SetInitialized(bool value) { Get().isInitialized.store(value); }
};

}  // namespace velmora
