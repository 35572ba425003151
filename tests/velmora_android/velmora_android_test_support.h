// Shared pieces of the Android bridge tests: the executable's one engine (started, so the advertising
// layer has captured its main thread), the simulated library's control API, and a log sink per test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "jvm_test_environment.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/java/java_class.h"

namespace velmora::testing {

// com.velmora.ombrix.sim.SimulatedAdControl from C++.
class SimControl {
 public:
  static void Reset();
  static void UseManualClock(bool manual);
  // Moves the simulated clock on and waits until every outcome and event due by then has been sent.
  static void AdvanceClock(std::int64_t millis);
  static void SetLoadLatencyMillis(std::int64_t millis);
  static void SetAdDurationMillis(std::int64_t millis);
  static void SetRewardVerified(bool verified);
  static void SetClickOnShow(bool click);
  static void SetSkipOnShow(bool skip);
  static void SetSdkVersion(const std::optional<std::string>& version);
  static void SetSlotNoFill(std::int64_t spaceId);
  static void SetSlotFailure(std::int64_t spaceId, const std::optional<std::string>& code,
                             const std::optional<std::string>& message);
  static void AnswerNextLoadWith(const std::optional<std::string>& handleId);
  static void InjectException(const std::optional<std::string>& method, const std::string& message);
  static int CallCount(const std::string& method);
  static int EventCount(const std::string& eventName);
  static int LiveAdCount();
  static std::optional<std::string> LastInitArguments();
  static std::optional<std::string> LastLoadPayload();
  static std::optional<std::string> LastLoadHandle();
  static std::optional<std::string> LastShowOptions();
};

// The engine of the executable, made and started once.
ombrix::Engine& TestEngine();

// A JVM test with the simulated library reset to a manual clock and a memory log sink installed.
class AndroidTest : public ombrix::testing::JvmTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Advances the simulated clock, then runs engine frames so posted reports and messages arrive.
  void Settle(std::int64_t millis = 0, int frames = 2);

  std::shared_ptr<ombrix::MemorySink> log_ = std::make_shared<ombrix::MemorySink>();
};

}  // namespace velmora::testing
