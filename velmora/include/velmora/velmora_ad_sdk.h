// The static entry point of the advertising layer: initialisation, the permission request, the native
// library's version, and the one way onto the engine's main thread (DispatchToMainThread).
// Relies on the engine's start-up hook, main-thread synchronization context and per-frame objects.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "velmora/velmora_ad_config.h"
#include "velmora/velmora_error.h"
#include "velmora/velmora_export.h"
#include "velmora/velmora_init_result.h"

namespace velmora {

class IVelmoraPlatformBridge;

/// All static. The layer's state (its bridge, the main-thread record, the queue of pending actions and the
/// hidden pump object "VelmoraOmbrixThreadPump") is created at first use, which the engine's start-up hook
/// makes happen on the main thread before the first scene loads. Lives until the process ends.
class VELMORA_API VelmoraAdSdk final {
 public:
  VelmoraAdSdk() = delete;

  /// True once a bridge reported a successful initialisation. Any thread; written only on the main thread.
  static bool IsInitialized();

  /// Initialises the native advertising library once from `config` (null is reported as the failure
  /// "invalid_config"). Exactly one callback runs, always on the main thread; an empty callback is
  /// skipped. Any thread; the bridge is called on the calling thread. After success, every further call
  /// reports success with Message "already_initialized" and changes nothing.
  static void Init(std::shared_ptr<const VelmoraAdConfig> config, VelmoraInitResultCallback onSuccess = {},
                   VelmoraErrorCallback onFailure = {});

  /// Asks the native library to request the permissions it needs. Needs no Init; runs on the calling thread.
  static void RequestPermissionIfNecessary();
  [[deprecated("Use RequestPermissionIfNecessary() instead.")]] static void RequestPermissionIfNeeded();

  /// The native library's version, or "unknown" when it has none. Needs no Init; any thread.
  static std::string GetVersion();
  [[deprecated("Use GetVersion() instead.")]] static std::string GetSdkVersion();

  /// Whether the calling thread is the main thread; false on every thread before the start-up capture.
  static bool IsMainThread();

  /// Runs `action` on the main thread: at once on the caller's stack when already there (a failure then
  /// propagates to the caller), otherwise later, without waiting. Off the main thread a failure of the
  /// action is logged as an exception entry. An empty action does nothing. Any thread; platform bridges
  /// use it to hand their outcomes to the main thread.
  static void DispatchToMainThread(std::function<void()> action);

  /// The layer's own state; defined only inside the layer.
  struct Internal;

 private:
  class MainThreadPump;
  friend struct Internal;
  friend struct VelmoraLayerAccess;  // the layer's own operations; defined only inside the layer

  // The bridge of the process, made once by VelmoraPlatformBridgeFactory::Create.
  static std::shared_ptr<IVelmoraPlatformBridge> GetBridge();

  static void InitializeInternal(std::shared_ptr<const VelmoraAdConfig> config, VelmoraInitResultCallback onSuccess,
                                 VelmoraErrorCallback onFailure);
  static void CaptureMainSynchronizationContext();
  static void EnsureMainThreadPump();
  static const bool startupHooksRegistered;
};

}  // namespace velmora
