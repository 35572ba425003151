// The process's one Java VM and the calling thread's JNIEnv. On Android the VM arrives through the
// app's JNI_OnLoad (OnJavaVmLoad); on the desktop the host creates it (java_desktop_vm.h). Either way
// Install() is the entry.
#pragma once
#include <jni.h>

#include <chrono>
#include <functional>
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API JavaVirtualMachine {
 public:
  JavaVirtualMachine() = delete;

  // Adopts `vm` as the process's VM and registers the interop's native methods (proxies, engine
  // messages) when their Java classes are on the class path. Call on a thread attached to `vm`. A
  // `setUp` runs next on this thread, where the VM is usable already; only then do other threads see it.
  static void Install(JavaVM* vm, const std::function<void()>& setUp = {});

  // For a host that makes the VM on a thread of its own while the program goes on: from ExpectInstall
  // until Install has run (or AbandonInstall), a thread that needs the VM waits for it, as for a slow
  // native library, at most `patience` from ExpectInstall on; then it fails with the reason. Any thread.
  static constexpr std::chrono::seconds kInstallWait{30};
  static void ExpectInstall(std::chrono::milliseconds patience = kInstallWait);
  static void AbandonInstall(const std::string& reason);
  // Whether an expected VM may still come (it is neither there, given up nor out of time).
  static bool IsInstallExpected();
  // True once the VM is there, waiting up to `timeout` for an expected one; false with the reason
  // otherwise ("No Java VM is installed" when none is expected).
  static bool WaitUntilAvailable(std::chrono::milliseconds timeout, std::string* error = nullptr);
  // Forgets the VM and answers it (null when none was installed), for a host about to destroy it: from
  // then on Env() throws and references are dropped without a JNI call. Any thread.
  static JavaVM* Uninstall();
  // The VM, or null before Install (and while an expected one is still starting). Any thread.
  static JavaVM* Get();
  static bool IsAvailable() { return Get() != nullptr; }
  // The calling thread's env. A native thread not yet attached is attached until it exits (the detach
  // runs at thread exit). Waits for an expected VM; throws JavaInteropError when there is none.
  static JNIEnv* Env();
  // Whether the calling thread is attached right now.
  static bool IsCurrentThreadAttached();
};

// What the app's JNI_OnLoad calls with the VM that System.loadLibrary hands over: installs it (as
// JavaVirtualMachine::Install) and answers the JNI version to return, or JNI_ERR when it failed. An app
// without a JNI_OnLoad of its own links ombrix_java_onload (Ombrix::java_onload), which defines one.
OMBRIX_API jint OnJavaVmLoad(JavaVM* vm);

// Attaches the calling thread for the scope and detaches it at the end, unless it was attached already.
class OMBRIX_API JavaThreadAttachment {
 public:
  JavaThreadAttachment();
  ~JavaThreadAttachment();
  JavaThreadAttachment(const JavaThreadAttachment&) = delete;
  JavaThreadAttachment& operator=(const JavaThreadAttachment&) = delete;
  JNIEnv* env() const { return env_; }

 private:
  JNIEnv* env_ = nullptr;
  bool attachedHere_ = false;
};

}  // namespace ombrix
