// The Java side's way into the engine's named messages: Java calls the registered native
// com.velmora.ombrix.interop.EngineMessages.sendMessage(objectName, method, payload) from any thread, and
// the engine delivers the payload on its main thread (Engine::SendMessage: to the sink a receiver
// registered under its name, else by searching the scene for the object).
#pragma once
#include <jni.h>

#include <functional>
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

using JavaMessageHandler = std::function<void(std::string objectName, std::string method, std::string payload)>;

class OMBRIX_API JavaEngineMessages {
 public:
  JavaEngineMessages() = delete;
  // Replaces where messages go (tests); an empty handler restores the default, Engine::SendMessage.
  static void SetHandler(JavaMessageHandler handler);
  // What the native method does: hands the message to the handler. Any thread.
  static void Deliver(std::string objectName, std::string method, std::string payload);
};

namespace java_detail {
OMBRIX_API bool RegisterEngineMessageNatives(JNIEnv* env);
}  // namespace java_detail

}  // namespace ombrix
