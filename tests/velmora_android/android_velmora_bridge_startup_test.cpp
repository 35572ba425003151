// The bridge's initialisation while the JVM is still starting beside the first frames, without a JVM:
// the call waits frame by frame without holding one up, and ends with the reason when no JVM comes.
#include <gtest/gtest.h>

#include <chrono>

#include "android/android_velmora_bridge.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/java/java_virtual_machine.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

TEST(AndroidVelmoraBridgeStartup, InitialisationWaitsForAStartingJvmFrameByFrameAndReportsWhyItNeverCame) {
  ombrix::SceneManager::Register("BridgeStartup", [] {});
  ombrix::Engine engine;
  engine.Start("BridgeStartup");
  ombrix::JavaVirtualMachine::ExpectInstall();
  auto bridge = std::make_shared<AndroidVelmoraBridge>();
  VelmoraPlatformInitOptions options;
  options.AppId = "5001";
  options.MediaKey = "k";
  std::optional<VelmoraError> error;
  bool succeeded = false;
  bridge->Initialize(&options, [&](const auto&) { succeeded = true; }, [&](const auto& e) { error = e; });
  const auto before = std::chrono::steady_clock::now();
  engine.RunFrames(5);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "no frame waits for the JVM";
  EXPECT_FALSE(error.has_value());
  ombrix::JavaVirtualMachine::AbandonInstall("JNI_CreateJavaVM failed with status -1");
  engine.RunFrames(2);
  EXPECT_FALSE(succeeded);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Code(), "android_exception");
  EXPECT_EQ(error->Message(), "No Java VM: JNI_CreateJavaVM failed with status -1");
}

}  // namespace
}  // namespace velmora
