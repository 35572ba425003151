// Resets the layer's process-wide state and the installed fake bridge between tests.
#include "velmora/testing/velmora_test_support.h"

#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora_test_hooks.h"

namespace velmora::testing {

void ResetVelmoraForTesting() {
  VelmoraFakePlatformBridge::Install()->Reset();
  test_hooks::ResetLayerState();
}

}  // namespace velmora::testing
