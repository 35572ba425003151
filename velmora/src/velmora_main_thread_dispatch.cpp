// The main-thread machinery of VelmoraAdSdk: the start-up capture, IsMainThread, DispatchToMainThread,
// and the pump that drains the fallback queue once per frame. Relies on the engine's start-up hooks,
// its main-thread synchronization context and per-frame components.
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"
#include "velmora/velmora_platform_bridge_factory.h"
#include "velmora_ad_sdk_state.h"

namespace velmora {

using ombrix::Log;

VelmoraAdSdk::Internal::State::State()
    : Bridge(VelmoraPlatformBridgeFactory::Create()), ensurePumpCallback([] { VelmoraAdSdk::EnsureMainThreadPump(); }) {
  pendingActions.reserve(8);
}

VelmoraAdSdk::Internal::State& VelmoraAdSdk::Internal::Get() {
  static State state;
  return state;
}

bool VelmoraAdSdk::Internal::WithLiveMainContext(State& state,
                                                 const std::function<void(ombrix::SynchronizationContext&)>& use) {
  auto* context = state.mainContext.load();
  if (!context) return false;
  const ombrix::Engine* owner = state.mainEngine.load();
  if (!owner) {  // a context that no engine owns lives as long as whoever installed it
    use(*context);
    return true;
  }
  // The check that the owning engine still runs and the use are one step, under the engine's lock.
  return ombrix::Engine::WhileRunning(owner, [&] { use(*context); });
}

std::unique_lock<std::mutex> VelmoraAdSdk::Internal::LockPending(State& state) {
  std::unique_lock lock(state.pendingActionsLock);
  state.pendingLockAcquisitions.fetch_add(1, std::memory_order_relaxed);
  return lock;
}

// The capture runs before the first scene loads, when the engine does not count as playing yet; the
// after-load hook makes the pump as soon as it does.
const bool VelmoraAdSdk::startupHooksRegistered = [] {
  ombrix::StartupHooks::Register(ombrix::StartupPhase::BeforeSceneLoad, "velmora.capture_main_thread",
                                 [] { VelmoraAdSdk::CaptureMainSynchronizationContext(); });
  ombrix::StartupHooks::Register(ombrix::StartupPhase::AfterSceneLoad, "velmora.ensure_pump",
                                 [] { VelmoraAdSdk::EnsureMainThreadPump(); });
  return true;
}();

void VelmoraAdSdk::CaptureMainSynchronizationContext() {
  auto& state = Internal::Get();
  state.mainThreadId.store(std::this_thread::get_id());
  state.mainEngine.store(ombrix::Engine::Current());
  state.mainContext.store(ombrix::SynchronizationContext::Current());
  EnsureMainThreadPump();
}

bool VelmoraAdSdk::IsMainThread() {
  auto id = Internal::Get().mainThreadId.load();
  return id != std::thread::id() && id == std::this_thread::get_id();
}

void VelmoraAdSdk::EnsureMainThreadPump() {
  auto& state = Internal::Get();
  if (state.pump.load() != nullptr || !ombrix::Application::isPlaying()) return;
  if (IsMainThread()) {
    auto* object = ombrix::GameObject::Create("VelmoraOmbrixThreadPump");
    object->set_hideFlags(ombrix::HideFlags::HideAndDontSave);
    ombrix::DontDestroyOnLoad(object);
    state.pump.store(object->AddComponent<MainThreadPump>());
    return;
  }
  Internal::WithLiveMainContext(state, [&](ombrix::SynchronizationContext& context) {
    context.Post(state.ensurePumpCallback);
  });
}

void VelmoraAdSdk::DispatchToMainThread(std::function<void()> action) {
  if (!action) return;
  if (IsMainThread()) {
    action();
    return;
  }
  auto& state = Internal::Get();
  const bool posted = Internal::WithLiveMainContext(state, [&](ombrix::SynchronizationContext& context) {
    context.Post([action = std::move(action)] {
      try {
        action();
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    });
  });
  if (posted) return;
  {
    auto lock = Internal::LockPending(state);
    state.pendingActions.push_back(std::move(action));
  }
  EnsureMainThreadPump();
}

void VelmoraAdSdk::MainThreadPump::Awake() { ombrix::DontDestroyOnLoad(gameObject()); }

void VelmoraAdSdk::MainThreadPump::OnDestroy() {
  MainThreadPump* self = this;
  Internal::Get().pump.compare_exchange_strong(self, nullptr);
}

void VelmoraAdSdk::MainThreadPump::Drain() {
  auto& state = Internal::Get();
  executionBuffer.clear();
  {
    auto lock = Internal::LockPending(state);
    for (auto& action : state.pendingActions) executionBuffer.push_back(std::move(action));
    state.pendingActions.clear();
  }
  for (auto& action : executionBuffer) {
    if (!action) continue;
    try {
      action();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  // Release what the actions captured now rather than a frame later; the capacity stays.
  executionBuffer.clear();
}

}  // namespace velmora
