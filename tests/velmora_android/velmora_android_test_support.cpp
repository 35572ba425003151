// The engine of the Android bridge tests and their per-test set-up.
#include "velmora_android_test_support.h"

#include "ombrix/core/scene_manager.h"

namespace velmora::testing {
namespace {

// Owns the executable's engine and destroys it after the last test, before static destruction: the
// game's objects (the save's writer thread among them) must stop while the log and the JVM still exist.
class EngineEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { engine.reset(); }
  std::unique_ptr<ombrix::Engine> engine;
};

const auto kEngineEnvironment = static_cast<EngineEnvironment*>(::testing::AddGlobalTestEnvironment(new EngineEnvironment()));

}  // namespace

ombrix::Engine& TestEngine() {
  auto& engine = kEngineEnvironment->engine;
  if (!engine) {
    ombrix::SceneManager::Register("AndroidBridgeTest", [] {});
    engine = std::make_unique<ombrix::Engine>();
    engine->Start("AndroidBridgeTest");
  }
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
