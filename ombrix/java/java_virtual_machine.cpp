// The process's JavaVM, per-thread envs with attach-until-exit, and the hand-over from JNI_OnLoad.
// Relies on the glue classes of java/ for the class loader used from native threads.
#include "ombrix/java/java_virtual_machine.h"

#include <atomic>

#include "ombrix/java/java_engine_messages.h"
#include "ombrix/java/java_exception.h"
#include "ombrix/java/java_proxy.h"

namespace ombrix {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that Env() attached, when the thread ends.
struct AutoDetach {
  bool attached = false;
  ~AutoDetach() {
    JavaVM* vm = g_vm.load();
    if (attached && vm) vm->DetachCurrentThread();
  }
};
thread_local AutoDetach t_autoDetach;

JNIEnv* GetAttachedEnv(JavaVM* vm) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return static_cast<JNIEnv*>(env);
}

JNIEnv* AttachThread(JavaVM* vm) {
  void* env = nullptr;
  // Daemon threads never hold the JVM up at shutdown.
  if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) {
    throw JavaInteropError("Could not attach the thread to the Java VM");
  }
  return static_cast<JNIEnv*>(env);
}

}  // namespace

namespace java_detail {
JNIEnv* CurrentEnv() { return JavaVirtualMachine::Env(); }
JNIEnv* CurrentEnvIfAvailable() noexcept {
  try {
    return JavaVirtualMachine::Env();
  } catch (...) {
    return nullptr;
  }
}
void CaptureGlueClassLoader(JNIEnv* env);
}  // namespace java_detail

void JavaVirtualMachine::Install(JavaVM* vm) {
  g_vm.store(vm);
  JNIEnv* env = Env();
  java_detail::CaptureGlueClassLoader(env);
  java_detail::RegisterProxyNatives(env);
  java_detail::RegisterEngineMessageNatives(env);
}

JavaVM* JavaVirtualMachine::Get() { return g_vm.load(); }

JavaVM* JavaVirtualMachine::Uninstall() { return g_vm.exchange(nullptr); }

JNIEnv* JavaVirtualMachine::Env() {
  JavaVM* vm = g_vm.load();
  if (!vm) throw JavaInteropError("No Java VM is installed");
  if (JNIEnv* env = GetAttachedEnv(vm)) return env;
  JNIEnv* env = AttachThread(vm);
  t_autoDetach.attached = true;
  return env;
}

bool JavaVirtualMachine::IsCurrentThreadAttached() {
  JavaVM* vm = g_vm.load();
  return vm && GetAttachedEnv(vm);
}

JavaThreadAttachment::JavaThreadAttachment() {
  JavaVM* vm = g_vm.load();
  if (!vm) throw JavaInteropError("No Java VM is installed");
  env_ = GetAttachedEnv(vm);
  if (!env_) {
    env_ = AttachThread(vm);
    attachedHere_ = true;
  }
}

JavaThreadAttachment::~JavaThreadAttachment() {
  JavaVM* vm = g_vm.load();
  if (attachedHere_ && vm) vm->DetachCurrentThread();
}

jint OnJavaVmLoad(JavaVM* vm) {
  try {
    JavaVirtualMachine::Install(vm);
  } catch (...) {
    return JNI_ERR;
  }
  return JNI_VERSION_1_6;
}

}  // namespace ombrix
