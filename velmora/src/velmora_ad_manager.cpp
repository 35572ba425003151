// The current configuration under StateLock, and the loader factories.
#include "velmora/velmora_ad_manager.h"

#include <mutex>

#include "velmora/velmora_ad_native.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {
// Guards currentConfig; held for one read or write and nothing else.
std::mutex StateLock;
std::shared_ptr<const VelmoraAdConfig> currentConfig;
}  // namespace

std::shared_ptr<const VelmoraAdConfig> VelmoraAdManager::CurrentConfig() {
  std::lock_guard lock(StateLock);
  return currentConfig;
}

void VelmoraAdManager::ApplyConfig(std::shared_ptr<const VelmoraAdConfig> config) {
  std::lock_guard lock(StateLock);
  currentConfig = std::move(config);
}

void VelmoraAdManager::Clear() {
  std::lock_guard lock(StateLock);
  currentConfig.reset();
}

std::unique_ptr<VelmoraAdNative> VelmoraAdManager::CreateAdNative() { return CreateAdNative(VelmoraLayerAccess::GetBridge()); }

std::unique_ptr<VelmoraAdNative> VelmoraAdManager::CreateAdNative(std::shared_ptr<IVelmoraPlatformBridge> bridge) {
  return std::unique_ptr<VelmoraAdNative>(new VelmoraAdNative(std::move(bridge)));
}

}  // namespace velmora
