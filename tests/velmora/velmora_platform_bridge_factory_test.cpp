// The bridge factory's override and fallback, and the fallback bridge of a host without the native
// library: clean failures with the platform's codes and log lines, reported on the main thread.
#include <gmock/gmock.h>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/velmora.h"
#include "velmora/velmora_platform_bridge_factory.h"
#include "velmora_unavailable_platform_bridge.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ombrix::LogLevel;

// Checks a bridge that has no native library behind it, both called directly and through
// VelmoraAdSdk, and the factory that hands bridges out. The fixture records log output in memory
// and starts an engine on an empty scene, so a test can compare callbacks and log lines for the
// same call. The facade test leaves the fixture's own bridge alone and goes through
// VelmoraAdSdk::Init, while the others call that bridge directly. No test steps a frame, so each
// failure has to be reported before the call returns.
class UnavailableBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added before the engine starts, so anything logged during start is captured too.
    ombrix::Log::AddSink(sink);
    ombrix::SceneManager::Register("BridgeTestScene", [] {});
    engine.Start("BridgeTestScene");
  }
  // The log is reached through static calls and outlives the fixture, so a sink left behind would
  // go on receiving lines from later tests.
  void TearDown() override { ombrix::Log::RemoveSink(sink); }

  std::shared_ptr<ombrix::MemorySink> sink = std::make_shared<ombrix::MemorySink>();
  ombrix::Engine engine;
  VelmoraUnavailablePlatformBridge bridge;
  std::vector<std::string> failures;
  VelmoraErrorCallback Failures() {
    // Joins code and message into one string, as in "invalid_request: Request cannot be null". The
    // lambda holds this, so it must not be called after the fixture is gone.
    return [this](const VelmoraError& e) { failures.push_back(e.Code() + ": " + e.Message()); };
  }
};

TEST(VelmoraPlatformBridgeFactoryTest, OverrideWinsAndClearingMakesOnePlatformBridge) {
  auto custom = std::make_shared<VelmoraUnavailablePlatformBridge>();
  VelmoraPlatformBridgeFactory::OverrideForTesting(custom);
  EXPECT_EQ(VelmoraPlatformBridgeFactory::Create(), custom);
  // Null removes the override. Left in place, it would also be what later callers of Create get.
  VelmoraPlatformBridgeFactory::OverrideForTesting(nullptr);
  auto made = VelmoraPlatformBridgeFactory::Create();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, custom);
  // The factory keeps the bridge it made: a second Create answers the same object.
  EXPECT_EQ(VelmoraPlatformBridgeFactory::Create(), made);
}

TEST_F(UnavailableBridgeTest, PlatformBridgeWithoutItsRuntimeFailsInitCleanlyThroughTheFacade) {
  // Hides the fixture's string list of the same name and keeps whole errors, so code and message
  // can be checked apart.
  std::vector<VelmoraError> failures;
  bool succeeded = false;
  VelmoraAdSdk::Init(
      VelmoraAdConfig::Builder().WithMediaId(1).WithMediaKey("k").Build(), [&](const VelmoraInitResult&) { succeeded = true; },
      [&](const VelmoraError& e) { failures.push_back(e); });
  // An ASSERT, because failures[0] is read below.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(failures[0].Code(), "android_exception");
  EXPECT_FALSE(failures[0].Message().empty());
  EXPECT_FALSE(VelmoraAdSdk::IsInitialized());
  EXPECT_EQ(sink->Messages(LogLevel::Exception).size(), 1u);
  EXPECT_EQ(VelmoraAdSdk::GetVersion(), "android-error");
}

TEST_F(UnavailableBridgeTest, InitialiseFailsWithExceptionEntryAndCode) {
  VelmoraPlatformInitOptions options;
  std::optional<VelmoraError> error;
  bridge.Initialize(&options, [](const auto&) { FAIL(); }, [&](const std::optional<VelmoraError>& e) { error = e; });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Code(), "android_exception");
  EXPECT_EQ(error->Message(), VelmoraUnavailablePlatformBridge::kReason);
  EXPECT_THAT(sink->Messages(LogLevel::Exception), ElementsAre(VelmoraUnavailablePlatformBridge::kReason));
}

TEST_F(UnavailableBridgeTest, NullOptionsAndRequestsUseTheBridgeCodes) {
  std::optional<VelmoraError> initError;
  bridge.Initialize(nullptr, {}, [&](const std::optional<VelmoraError>& e) { initError = e; });
  ASSERT_TRUE(initError.has_value());
  EXPECT_EQ(initError->Code(), "android_invalid_options");
  EXPECT_EQ(initError->Message(), "Initialization options cannot be null");
  bridge.LoadBannerAd(nullptr, {}, Failures());
  EXPECT_THAT(failures, ElementsAre("invalid_request: Request cannot be null"));
  // Null arguments are refused before the missing library matters: they get their own codes and
  // leave no log line.
  EXPECT_THAT(sink->Messages(), IsEmpty());
}

TEST_F(UnavailableBridgeTest, EveryOtherOperationFailsWithItsWarning) {
  // A non-null handle, so the calls get past the null check and reach the failure being tested.
  auto handle = VelmoraPlatformAdHandle::CreateStub();
  auto request = VelmoraAdRequest::Builder().WithSpaceId(3).Build();
  bridge.LoadRewardVideoAd(request, [](auto) { FAIL(); }, Failures());
  VelmoraAdShowOptions options;
  EXPECT_FALSE(bridge.ShowRewardVideoAd(handle));
  EXPECT_FALSE(bridge.ShowBannerAd(handle, &options));
  bridge.DestroyAd(handle);
  EXPECT_FALSE(bridge.IsAdValid(nullptr));  // no call, no line
  EXPECT_FALSE(bridge.IsAdValid(handle));
  bridge.RequestPermissionIfNeeded();
  EXPECT_EQ(bridge.GetSdkVersion(), "android-error");
  std::string reason = VelmoraUnavailablePlatformBridge::kReason;
  EXPECT_THAT(failures, ElementsAre("android_exception: " + reason));
  // ElementsAre fixes both order and number. Two shows give two ShowAd lines, but two validity
  // checks give only one line, since the null handle returned early.
  EXPECT_THAT(sink->Messages(LogLevel::Warning),
              ElementsAre("[Velmora][Android] LoadAd failed: " + reason, "[Velmora][Android] ShowAd failed: " + reason,
                          "[Velmora][Android] ShowAd failed: " + reason, "[Velmora][Android] DestroyAd failed: " + reason,
                          "[Velmora][Android] IsAdValid failed: " + reason,
                          "[Velmora][Android] requestPermissionIfNeeded failed: " + reason,
                          "[Velmora][Android] getSdkVersion failed: " + reason));
}

}  // namespace
}  // namespace velmora
