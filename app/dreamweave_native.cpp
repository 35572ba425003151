// libdreamweave.so's entry from Java, as a phone's app loads it: JNI_OnLoad hands the VM to the interop
// and registers the natives of com.velmora.dreamweave.DreamweaveNative, which run the program on the
// calling thread and forward the activity's life cycle to the host. Relies on app/program.h and
// ombrix/core/app_lifecycle.h; the VM is the app's, never made or destroyed here.
#include <jni.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/log.h"
#include "ombrix/core/app_lifecycle.h"
#include "ombrix/java/java_class.h"
#include "ombrix/java/java_exception.h"
#include "ombrix/java/java_ref.h"
#include "ombrix/java/java_string.h"
#include "ombrix/java/java_virtual_machine.h"

namespace {

constexpr const char* kNativeClass = "com/velmora/dreamweave/DreamweaveNative";

// Every app class the native side looks up: the interop's glue, the advertising bridge and its
// listener, the simulated library's control, Android's org.json (the app's own jar here) and the game's.
constexpr const char* kAppClasses[] = {
    "com.velmora.ombrix.interop.NativeInvocationHandler", "com.velmora.ombrix.interop.EngineMessages",
    "com.velmora.ombrix.VelmoraOmbrixBridge", "com.velmora.ombrix.VelmoraOmbrixBridge$LoadListener",
    "com.velmora.ombrix.sim.SimulatedAdControl", "org.json.JSONObject", "com.velmora.dreamweave.DreamweaveNative"};

// The script command "debug java-classes": looks each app class up from a new native thread, which on a
// phone sees only the system's classes through FindClass; an error names the first one missing.
ombrix::AutomationTargets::Result FindAppClassesOnANativeThread() {
  ombrix::AutomationTargets::Result result;
  std::thread([&result] {
    try {
      for (const char* name : kAppClasses) ombrix::JavaClass::Find(name);
      ombrix::Log::Info("Host: every app class found from a native thread");
    } catch (const std::exception& failure) {
      result = std::string("an app class is out of a native thread's reach: ") + failure.what();
    }
  }).join();
  return result;
}

std::vector<std::string> Arguments(JNIEnv* env, jobjectArray args) {
  std::vector<std::string> out;
  const jsize count = args ? env->GetArrayLength(args) : 0;
  for (jsize i = 0; i < count; ++i) {
    ombrix::JavaLocalRef<jstring> arg(env, static_cast<jstring>(env->GetObjectArrayElement(args, i)));
    ombrix::ThrowIfJavaException(env);
    out.push_back(ombrix::FromJavaString(env, arg.get()).value_or(""));
  }
  return out;
}

// DreamweaveNative.run(libraryPath, args): the program's run; its files sit beside the library.
jint JNICALL Run(JNIEnv* env, jclass, jstring libraryPath, jobjectArray args) {
  try {
    ombrix::AutomationTargets::SetDebugCommand("java-classes", FindAppClassesOnANativeThread);
    dreamweave::ProgramStart start;
    start.programDir = std::filesystem::path(ombrix::FromJavaString(env, libraryPath).value_or("")).parent_path().string();
    return dreamweave::RunProgram(Arguments(env, args), start);
  } catch (...) {
    ombrix::ThrowCurrentExceptionToJava(env);
    return -1;
  }
}

// DreamweaveNative.postLifecycleEvent(event): the ordinal of ombrix::AppLifecycleEvent.
void JNICALL PostLifecycleEvent(JNIEnv* env, jclass, jint event) {
  if (event < 0 || event > static_cast<jint>(ombrix::AppLifecycleEvent::Destroy)) {
    ombrix::JavaLocalRef<jclass> error(env, env->FindClass("java/lang/IllegalArgumentException"));
    if (error) env->ThrowNew(error.get(), ("no life-cycle event " + std::to_string(event)).c_str());
    return;
  }
  ombrix::PostAppLifecycleEvent(static_cast<ombrix::AppLifecycleEvent>(event));
}

bool RegisterNatives(JNIEnv* env) {
  // Inside JNI_OnLoad FindClass sees the class loader of the class that loaded this library: the app's.
  ombrix::JavaLocalRef<jclass> cls(env, env->FindClass(kNativeClass));
  if (!cls) return false;
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("run"), const_cast<char*>("(Ljava/lang/String;[Ljava/lang/String;)I"),
       reinterpret_cast<void*>(&Run)},
      {const_cast<char*>("postLifecycleEvent"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&PostLifecycleEvent)},
  };
  return env->RegisterNatives(cls.get(), methods, 2) == JNI_OK;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  const jint version = ombrix::OnJavaVmLoad(vm);
  if (version == JNI_ERR) return JNI_ERR;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  // A failure leaves its Java exception pending: System.load throws it.
  return RegisterNatives(env) ? version : JNI_ERR;
}
