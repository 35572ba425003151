// Keeps the configuration that the last accepted VelmoraAdSdk::Init applied, and makes advert loaders.
#pragma once
#include <memory>

#include "velmora/velmora_ad_config.h"
#include "velmora/velmora_export.h"

namespace velmora {

class IVelmoraPlatformBridge;
class VelmoraAdNative;

/// All static; safe from any thread. The current configuration is guarded by one lock (StateLock), held
/// only for a single read or write.
class VELMORA_API VelmoraAdManager final {
 public:
  VelmoraAdManager() = delete;

  /// The configuration the last accepted Init applied, or null (before any Init, or after Init with a
  /// null configuration).
  static std::shared_ptr<const VelmoraAdConfig> CurrentConfig();

  /// A new loader on the layer's bridge. Does not require Init. The caller owns the loader.
  static std::unique_ptr<VelmoraAdNative> CreateAdNative();

 private:
  friend class VelmoraAdSdk;
  friend struct VelmoraLayerAccess;  // the layer's own operations; defined only inside the layer
  // A new loader on `bridge`; throws VelmoraArgumentNullError ("bridge") when it is null.
  static std::unique_ptr<VelmoraAdNative> CreateAdNative(std::shared_ptr<IVelmoraPlatformBridge> bridge);
  friend struct VelmoraAdManagerInternal;
  static void ApplyConfig(std::shared_ptr<const VelmoraAdConfig> config);
  static void Clear();
};

}  // namespace velmora
