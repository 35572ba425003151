// Shared pieces of the Android bridge tests: the executable's one engine (started, so the advertising
// layer has captured its main thread), the simulated library's control API, and a log sink per test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "simulated_ads/simulated_ad_library.h"
#include "jvm_test_environment.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/java/java_class.h"

namespace velmora::testing {

using SimControl = velmora::simulated::SimulatedAdLibrary;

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
