// The one JVM of a test executable (created before the first test, with -Xcheck:jni) and a fixture
// that fails any test during which the JVM reported a JNI warning.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

namespace ombrix::testing {

// Tests that touch Java derive from this (or call its checks themselves).
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // For a test that provokes JNI warnings on purpose: those seen so far are expected, not failures.
  void AcceptWarningsSoFar();

 private:
  std::int64_t warningsBefore_ = 0;
};

}  // namespace ombrix::testing
