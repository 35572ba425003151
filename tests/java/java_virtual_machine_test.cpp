// The VM entry points: JNI_OnLoad adopting the VM as Android hands it over, a second desktop VM refused,
// and the -Xcheck:jni watch itself (a JNI call with an exception pending must be counted).
#include <gtest/gtest.h>

#include "jvm_test_environment.h"
#include "ombrix/java/java_class.h"
#include "ombrix/java/java_desktop_vm.h"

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
