// Puts the advertising layer back to its process-start state between tests, so that each test can start
// its own engine (whose start-up hook captures the main thread again).
#pragma once
#include <memory>

#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora/velmora_export.h"

namespace velmora::testing {

/// Not initialised, no configuration, no captured main thread or context, empty dispatch queue, no pump,
/// empty router table, and the installed fake bridge reset. Call while the test's engine still exists
/// (in TearDown), with no other thread using the layer.
VELMORA_API void ResetVelmoraForTesting();

/// Installs the fake bridge and resets the layer when made, and resets it again when destroyed. Declare
/// it after the test's engine, so that it goes first:
///   ombrix::Engine engine;
///   velmora::testing::VelmoraTestScope velmora;   // velmora.fake scripts the native side
class VelmoraTestScope {
 public:
  VelmoraTestScope() : fake(VelmoraFakePlatformBridge::Install()) { ResetVelmoraForTesting(); }
  ~VelmoraTestScope() { ResetVelmoraForTesting(); }
  VelmoraTestScope(const VelmoraTestScope&) = delete;
  VelmoraTestScope& operator=(const VelmoraTestScope&) = delete;

  const std::shared_ptr<VelmoraFakePlatformBridge> fake;
};

}  // namespace velmora::testing
