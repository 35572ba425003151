// The one place that chooses the platform bridge. A build with the Android bridge defines
// VELMORA_HAS_ANDROID_BRIDGE; any other build gets the bridge that reports the library as unavailable.
#include "velmora/velmora_platform_bridge_factory.h"

#include <mutex>

#if defined(VELMORA_HAS_ANDROID_BRIDGE)
#include "android/android_velmora_bridge.h"
#else
#include "velmora_unavailable_platform_bridge.h"
#endif

namespace velmora {
namespace {
std::mutex instanceLock;
std::shared_ptr<IVelmoraPlatformBridge> instance;

std::shared_ptr<IVelmoraPlatformBridge> MakePlatformBridge() {
#if defined(VELMORA_HAS_ANDROID_BRIDGE)
  return std::make_shared<AndroidVelmoraBridge>();
#else
  return std::make_shared<VelmoraUnavailablePlatformBridge>();
#endif
}
}  // namespace

std::shared_ptr<IVelmoraPlatformBridge> VelmoraPlatformBridgeFactory::Create() {
  std::lock_guard lock(instanceLock);
  if (!instance) instance = MakePlatformBridge();
  return instance;
}

void VelmoraPlatformBridgeFactory::OverrideForTesting(std::shared_ptr<IVelmoraPlatformBridge> customBridge) {
  std::lock_guard lock(instanceLock);
  instance = std::move(customBridge);
}

}  // namespace velmora
