// The native EngineMessages.sendMessage: copies the three strings and hands them to the handler
// (by default the engine's thread-safe SendMessage).
#include "ombrix/java/java_engine_messages.h"

#include <mutex>

#include "ombrix/core/engine.h"
#include "ombrix/java/java_exception.h"
#include "ombrix/java/java_ref.h"
#include "ombrix/java/java_string.h"

namespace ombrix {
namespace {

// Routes messages sent from Java to a replaceable C++ handler, or to the engine when none is set.
// The registered native converts its strings and calls Deliver, which reads the handler from a
// mutex-guarded slot shared by the sending threads. RegisterEngineMessageNatives must succeed
// before Java can send.
struct HandlerSlot {
  std::mutex mutex;
  JavaMessageHandler handler;
};

HandlerSlot& Slot() {
  static HandlerSlot* slot = new HandlerSlot();  // outlives static destruction: Java threads may still send
  return *slot;
}

void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring objectName, jstring method, jstring payload) {
  try {
    // A null Java string arrives as an empty one.
    JavaEngineMessages::Deliver(FromJavaString(env, objectName).value_or(""), FromJavaString(env, method).value_or(""),
                                FromJavaString(env, payload).value_or(""));
  } catch (...) {
    ThrowCurrentExceptionToJava(env);
  }
}

}  // namespace

void JavaEngineMessages::SetHandler(JavaMessageHandler handler) {
  std::lock_guard lock(Slot().mutex);
  Slot().handler = std::move(handler);
}

void JavaEngineMessages::Deliver(std::string objectName, std::string method, std::string payload) {
  // Copied under the lock but called after it is released, so a handler may itself call SetHandler
  // or Deliver without deadlock. A handler just replaced can therefore still be running.
  JavaMessageHandler handler;
  {
    std::lock_guard lock(Slot().mutex);
    handler = Slot().handler;
  }
  if (handler) {
    handler(std::move(objectName), std::move(method), std::move(payload));
  } else {
    Engine::SendMessage(std::move(objectName), std::move(method), std::move(payload));
  }
}

namespace java_detail {
bool RegisterEngineMessageNatives(JNIEnv* env) {
  JavaLocalRef<jclass> cls(env, env->FindClass("com/velmora/ombrix/interop/EngineMessages"));
  if (!cls) {
    // A missing class is reported as false, with no exception left pending for the caller.
    env->ExceptionClear();
    return false;
  }
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&SendMessageNative)},
  };
  // The count must match the array's length.
  if (env->RegisterNatives(cls.get(), methods, 1) != JNI_OK) ThrowIfJavaException(env);
  return true;
}
}  // namespace java_detail

}  // namespace ombrix
