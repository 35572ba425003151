// The VM entry points: JNI_OnLoad adopting the VM as Android hands it over, a second desktop VM refused,
// the jars found at run time, and the -Xcheck:jni watch itself (a JNI call with an exception pending must
// be counted).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "jvm_test_environment.h"
#include "ombrix/java/java_class.h"
#include "ombrix/java/java_desktop_vm.h"
#include "tests/support/unique_temp_path.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace ombrix {
namespace {

using testing::JvmTest;

class JavaVirtualMachineTest : public JvmTest {};

TEST_F(JavaVirtualMachineTest, OnLoadAdoptsTheVmAndKeepsTheNativesWorking) {
  JavaVM* vm = JavaVirtualMachine::Get();
  EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
  EXPECT_EQ(JavaVirtualMachine::Get(), vm);
  JavaClass probe = JavaClass::Find("com.velmora.ombrix.probe.InteropProbe");
  EXPECT_EQ(probe.CallStatic<std::int32_t>("add", "(II)I", 2, 3), 5);
}

TEST_F(JavaVirtualMachineTest, ASecondDesktopVmIsRefused) {
  std::string error;
  EXPECT_FALSE(CreateDesktopJavaVm(DesktopJavaVmOptions{}, &error));
  EXPECT_EQ(error, "A Java VM exists already; a process can create only one");
}

// Jars are found where the program runs, never at a path compiled in: the build tree's share/java above
// the test program, a folder named by OMBRIX_JAVA_PATH first, and a missing jar is named.
TEST(DesktopJarsTest, AreFoundAtRunTimeAndAMissingOneIsNamed) {
  namespace fs = std::filesystem;
  const fs::path built = FindDesktopJar("ombrix.jar");
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.parent_path().filename(), "java");
  EXPECT_EQ(built.parent_path().parent_path().filename(), "share");

  const fs::path folder = dreamweave::testing::UniqueTempPath("desktop_jars");
  fs::create_directories(folder);
  std::ofstream(folder / "ombrix.jar") << "not really a jar";
  ::setenv("OMBRIX_JAVA_PATH", ("/no/such/folder:" + folder.string()).c_str(), 1);
  EXPECT_EQ(FindDesktopJar("ombrix.jar"), (folder / "ombrix.jar").string());
  std::vector<std::string> classPath;
  std::string error;
  EXPECT_FALSE(DesktopClassPath({"no-such-library.jar"}, &classPath, &error));
  EXPECT_EQ(error, "the jar no-such-library.jar was not found (looked in OMBRIX_JAVA_PATH, share/java beside the "
                   "program and above it, and /usr/share/java)");
  EXPECT_TRUE(DesktopClassPath({}, &classPath, &error)) << error;
  EXPECT_EQ(classPath.front(), (folder / "ombrix.jar").string());
  ::unsetenv("OMBRIX_JAVA_PATH");
  fs::remove_all(folder);
}

TEST_F(JavaVirtualMachineTest, CheckJniWarningsAreCounted) {
  JNIEnv* env = JavaVirtualMachine::Env();
  JavaLocalRef<jclass> probe(env, env->FindClass("com/velmora/ombrix/probe/InteropProbe"));
  jmethodID thrower = env->GetStaticMethodID(probe.get(), "throwIllegalState", "(Ljava/lang/String;)V");
  jmethodID add = env->GetStaticMethodID(probe.get(), "add", "(II)I");
  const std::int64_t before = JvmWarningCount();
  env->CallStaticVoidMethod(probe.get(), thrower, nullptr);
  env->CallStaticIntMethod(probe.get(), add, 1, 2);  // misuse on purpose: the exception is still pending
  env->ExceptionClear();
  EXPECT_GT(JvmWarningCount(), before);
  EXPECT_NE(JvmOutput().find("WARNING in native method"), std::string::npos);
  AcceptWarningsSoFar();
}

}  // namespace
}  // namespace ombrix
