// The engine of the Android bridge tests and their per-test set-up.
#include "velmora_android_test_support.h"

#include "ombrix/core/scene_manager.h"

namespace velmora::testing {

ombrix::Engine& TestEngine() {
  static ombrix::Engine* engine = [] {
    ombrix::SceneManager::Register("AndroidBridgeTest", [] {});
    auto* made = new ombrix::Engine();
    made->Start("AndroidBridgeTest");
    return made;
  }();
  return *engine;
}

void AndroidTest::SetUp() {
  JvmTest::SetUp();
  TestEngine();
  SimControl::Reset();
  SimControl::UseManualClock(true);
  ombrix::Log::AddSink(log_);
}

void AndroidTest::TearDown() {
  ombrix::Log::RemoveSink(log_);
  SimControl::UseManualClock(false);
  JvmTest::TearDown();
}

void AndroidTest::Settle(std::int64_t millis, int frames) {
  SimControl::AdvanceClock(millis);
  for (int i = 0; i < frames; ++i) TestEngine().Step();
}

}  // namespace velmora::testing
