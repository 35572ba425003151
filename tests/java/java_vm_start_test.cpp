// A JVM made on a thread of its own while the program goes on: threads that need it wait for it, with a
// time-out and the reason when it never comes; the thread that makes it sets it up first; the main
// thread destroys it at exit. Each test runs in a process of its own (a process makes one JVM, ever).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ombrix/java/java_class.h"
#include "ombrix/java/java_desktop_vm.h"
#include "ombrix/java/java_exception.h"
#include "ombrix/java/java_virtual_machine.h"

namespace ombrix {
namespace {

using namespace std::chrono_literals;

std::string EnvFailure() {
  try {
    JavaVirtualMachine::Env();
  } catch (const JavaInteropError& failure) {
    return failure.what();
  }
  return "an env";
}

TEST(JavaVmStartTest, WithoutAnExpectedVmJavaFailsAtOnce) {
  EXPECT_EQ(EnvFailure(), "No Java VM is installed");
  std::string error;
  EXPECT_FALSE(JavaVirtualMachine::WaitUntilAvailable(10s, &error));
  EXPECT_EQ(error, "No Java VM is installed");
}

TEST(JavaVmStartTest, AWaitForAVmThatIsGivenUpEndsWithItsReason) {
  JavaVirtualMachine::ExpectInstall();
  std::thread starter([] {
    std::this_thread::sleep_for(50ms);
    JavaVirtualMachine::AbandonInstall("JNI_CreateJavaVM failed with status -6");
  });
  EXPECT_EQ(EnvFailure(), "No Java VM: JNI_CreateJavaVM failed with status -6");
  starter.join();
  EXPECT_FALSE(JavaVirtualMachine::IsInstallExpected());
}

TEST(JavaVmStartTest, AVmThatNeverComesFailsOnceItsTimeIsUp) {
  JavaVirtualMachine::ExpectInstall(100ms);
  std::string error;
  EXPECT_FALSE(JavaVirtualMachine::WaitUntilAvailable(10ms, &error));
  EXPECT_EQ(error, "No Java VM yet: it is still starting");
  EXPECT_TRUE(JavaVirtualMachine::IsInstallExpected());
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(EnvFailure(), "No Java VM: it did not start within 100 ms");
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << "the wait ends at the VM's deadline";
  EXPECT_FALSE(JavaVirtualMachine::IsInstallExpected());
  EXPECT_EQ(EnvFailure(), "No Java VM: it did not start within 100 ms");
}

TEST(JavaVmStartTest, TheVmMadeInTheBackgroundIsSetUpBeforeOthersUseItAndDestroyedInOrder) {
  DesktopJavaVmOptions options;
  ASSERT_TRUE(DesktopClassPath({}, &options.classPath));
  options.checkJni = true;
  bool availableDuringSetUp = true;
  std::string setUpSaw;
  const auto mainThread = std::this_thread::get_id();
  StartDesktopJavaVm(options, [&] {
    availableDuringSetUp = JavaVirtualMachine::IsAvailable();
    // Usable on its own thread already, and not the main thread's.
    if (std::this_thread::get_id() != mainThread)
      setUpSaw = JavaClass::Find("java.lang.Integer").CallStatic<std::optional<std::string>>("toString", "(I)Ljava/lang/String;", 42).value_or("");
  });
  EXPECT_TRUE(JavaVirtualMachine::IsInstallExpected() || JavaVirtualMachine::IsAvailable());
  // The main thread's first call waits for it and finds it set up.
  const std::string text = JavaClass::Find("java.lang.Integer").CallStatic<std::optional<std::string>>("toString", "(I)Ljava/lang/String;", 7).value_or("");
  EXPECT_EQ(text, "7");
  EXPECT_EQ(setUpSaw, "42");
  EXPECT_FALSE(availableDuringSetUp);
  EXPECT_TRUE(JavaVirtualMachine::IsCurrentThreadAttached());
  StartDesktopJavaVm(options);  // a second start changes nothing
  std::string error;
  EXPECT_FALSE(CreateDesktopJavaVm(options, &error));
  EXPECT_EQ(error, "A Java VM exists already; a process can create only one");
  DestroyDesktopJavaVm();
  EXPECT_FALSE(JavaVirtualMachine::IsAvailable());
  EXPECT_EQ(JvmWarningCount(), 0) << JvmOutput();
}

TEST(JavaVmStartTest, AProgramThatEndsWhileTheVmStartsWaitsForItAndDestroysIt) {
  DesktopJavaVmOptions options;
  ASSERT_TRUE(DesktopClassPath({}, &options.classPath));
  StartDesktopJavaVm(options);
  DestroyDesktopJavaVm();
  EXPECT_FALSE(JavaVirtualMachine::IsAvailable());
  EXPECT_FALSE(JavaVirtualMachine::IsInstallExpected());
}

}  // namespace
}  // namespace ombrix
