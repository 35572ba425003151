// The process's one Java VM and the calling thread's JNIEnv. On Android the VM arrives through the
// app's JNI_OnLoad (OnJavaVmLoad); on the desktop the host creates it (java_desktop_vm.h). Either way
// Install() is the entry.
#pragma once
#include <jni.h>

namespace ombrix {

class JavaVirtualMachine {
 public:
  JavaVirtualMachine() = delete;

  // Adopts `vm` as the process's VM and registers the interop's native methods (proxies, engine
  // messages) when their Java classes are on the class path. Call on a thread attached to `vm`.
  static void Install(JavaVM* vm);
  // Forgets the VM and answers it (null when none was installed), for a host about to destroy it: from
  // then on Env() throws and references are dropped without a JNI call. Any thread.
  static JavaVM* Uninstall();
  // The VM, or null before Install. Any thread.
  static JavaVM* Get();
  static bool IsAvailable() { return Get() != nullptr; }
  // The calling thread's env. A native thread not yet attached is attached until it exits (the detach
  // runs at thread exit). Throws JavaInteropError when no VM is installed.
  static JNIEnv* Env();
  // Whether the calling thread is attached right now.
  static bool IsCurrentThreadAttached();
};

// What the app's JNI_OnLoad calls with the VM that System.loadLibrary hands over: installs it (as
// JavaVirtualMachine::Install) and answers the JNI version to return, or JNI_ERR when it failed. An app
// without a JNI_OnLoad of its own links ombrix_java_onload (Ombrix::java_onload), which defines one.
jint OnJavaVmLoad(JavaVM* vm);

// Attaches the calling thread for the scope and detaches it at the end, unless it was attached already.
class JavaThreadAttachment {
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
