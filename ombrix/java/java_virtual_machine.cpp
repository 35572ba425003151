// The process's JavaVM, per-thread envs with attach-until-exit, and the hand-over from JNI_OnLoad.
// Relies on the glue classes of java/ for the class loader used from native threads.
#include "ombrix/java/java_virtual_machine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "ombrix/java/java_engine_messages.h"
#include "ombrix/java/java_exception.h"
#include "ombrix/java/java_proxy.h"

namespace ombrix {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// The thread that installs the VM uses it before it is published.
thread_local JavaVM* t_installing = nullptr;

// A VM that a host is starting elsewhere: waited for until it is published, given up, or its time is up.
struct ExpectedVm {
  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  std::condition_variable published;
  bool expected = false;
  Clock::time_point deadline;
  std::chrono::milliseconds patience{};
  std::optional<std::string> failure;  // why the last expected VM never came
};
ExpectedVm& Expected() {
  static ExpectedVm* expected = new ExpectedVm();  // waited on by threads that may outlive statics
  return *expected;
}

void Publish(JavaVM* vm) {
  ExpectedVm& e = Expected();
  {
    std::lock_guard lock(e.mutex);
    g_vm.store(vm);
    e.expected = false;
  }
  e.published.notify_all();
}

std::string Duration(std::chrono::milliseconds time) {
  return time.count() % 1000 == 0 ? std::to_string(time.count() / 1000) + " s" : std::to_string(time.count()) + " ms";
}

// The VM for the calling thread, waiting up to `timeout` for an expected one; null with the reason.
JavaVM* FindVm(std::chrono::milliseconds timeout, std::string* error) {
  if (JavaVM* vm = g_vm.load()) return vm;
  if (t_installing) return t_installing;
  ExpectedVm& e = Expected();
  std::unique_lock lock(e.mutex);
  const auto until = std::min(e.deadline, ExpectedVm::Clock::now() + timeout);
  e.published.wait_until(lock, until, [&] { return g_vm.load() || !e.expected; });
  if (JavaVM* vm = g_vm.load()) return vm;
  if (error) {
    if (!e.expected)
      *error = e.failure ? "No Java VM: " + *e.failure : "No Java VM is installed";
    else if (ExpectedVm::Clock::now() >= e.deadline)
      *error = "No Java VM: it did not start within " + Duration(e.patience);
    else
      *error = "No Java VM yet: it is still starting";
  }
  return nullptr;
}

JavaVM* RequireVm() {
  std::string error;
  JavaVM* vm = FindVm(JavaVirtualMachine::kInstallWait, &error);  // at most until the expected VM's deadline
  if (!vm) throw JavaInteropError(error);
  return vm;
}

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

void JavaVirtualMachine::Install(JavaVM* vm, const std::function<void()>& setUp) {
  struct Installing {
    explicit Installing(JavaVM* vm) { t_installing = vm; }
    ~Installing() { t_installing = nullptr; }
  } installing(vm);
  JNIEnv* env = Env();
  java_detail::CaptureGlueClassLoader(env);
  java_detail::RegisterProxyNatives(env);
  java_detail::RegisterEngineMessageNatives(env);
  if (setUp) setUp();
  Publish(vm);
}

void JavaVirtualMachine::ExpectInstall(std::chrono::milliseconds patience) {
  ExpectedVm& e = Expected();
  std::lock_guard lock(e.mutex);
  e.expected = true;
  e.patience = patience;
  e.deadline = ExpectedVm::Clock::now() + patience;
  e.failure.reset();
}

void JavaVirtualMachine::AbandonInstall(const std::string& reason) {
  ExpectedVm& e = Expected();
  {
    std::lock_guard lock(e.mutex);
    e.expected = false;
    e.failure = reason;
  }
  e.published.notify_all();
}

bool JavaVirtualMachine::IsInstallExpected() {
  ExpectedVm& e = Expected();
  std::lock_guard lock(e.mutex);
  return e.expected && ExpectedVm::Clock::now() < e.deadline;
}

bool JavaVirtualMachine::WaitUntilAvailable(std::chrono::milliseconds timeout, std::string* error) {
  return FindVm(timeout, error) != nullptr;
}

JavaVM* JavaVirtualMachine::Get() { return g_vm.load(); }

JavaVM* JavaVirtualMachine::Uninstall() { return g_vm.exchange(nullptr); }

JNIEnv* JavaVirtualMachine::Env() {
  JavaVM* vm = g_vm.load();
  if (!vm) vm = RequireVm();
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
  JavaVM* vm = RequireVm();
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
