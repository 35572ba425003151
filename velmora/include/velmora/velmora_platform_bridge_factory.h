// Chooses the one platform bridge of the process. Tests and hosts without the native library install
// their own bridge here before the layer is first used.
#pragma once
#include <memory>

#include "velmora/velmora_export.h"
#include "velmora/velmora_platform_bridge.h"

namespace velmora {

/// Thread-safe. The layer calls `Create` once, at its static initialisation, and keeps the result, so an
/// override takes effect only when installed before VelmoraAdSdk is first used.
class VELMORA_API VelmoraPlatformBridgeFactory final {
 public:
  VelmoraPlatformBridgeFactory() = delete;

  /// The installed bridge; when none is installed, makes the platform's bridge, keeps it and returns it.
  /// Every later call returns the same object.
  static std::shared_ptr<IVelmoraPlatformBridge> Create();
  /// Installs `customBridge` as the bridge `Create` returns; null clears it so that the next `Create`
  /// makes the platform's bridge again.
  static void OverrideForTesting(std::shared_ptr<IVelmoraPlatformBridge> customBridge);
};

}  // namespace velmora
