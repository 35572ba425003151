// Creates the test executable's JVM with our jars on the class path and -Xcheck:jni, and checks at the
// end that the JVM printed no JNI warning over the whole run.
#include "jvm_test_environment.h"

#include <atomic>
#include <string>

#include "ombrix/java/java_desktop_vm.h"
#include "ombrix/java/java_virtual_machine.h"

namespace ombrix::testing {
namespace {

std::atomic<std::int64_t> g_acceptedWarnings{0};

std::vector<std::string> SplitClassPath(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    DesktopJavaVmOptions options;
    options.classPath = SplitClassPath(OMBRIX_TEST_CLASS_PATH);
    options.checkJni = true;
    options.extraOptions = {"-Xmx128m"};
    std::string error;
    ASSERT_TRUE(CreateDesktopJavaVm(options, &error)) << error;
  }
  void TearDown() override { EXPECT_EQ(JvmWarningCount(), g_acceptedWarnings.load()) << JvmOutput(); }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

}  // namespace

void JvmTest::SetUp() {
  ASSERT_TRUE(JavaVirtualMachine::IsAvailable()) << "the JVM was not created";
  warningsBefore_ = JvmWarningCount();
}

void JvmTest::AcceptWarningsSoFar() {
  const std::int64_t now = JvmWarningCount();
  g_acceptedWarnings += now - warningsBefore_;
  warningsBefore_ = now;
}

void JvmTest::TearDown() {
  EXPECT_EQ(JvmWarningCount(), warningsBefore_) << "JNI warnings during the test:\n" << JvmOutput();
}

}  // namespace ombrix::testing
