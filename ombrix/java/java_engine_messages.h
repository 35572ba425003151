// The Java side's way into the engine's named messages: Java calls the registered native
// com.velmora.ombrix.interop.EngineMessages.sendMessage(objectName, method, payload) from any thread, and
// the engine delivers the payload on its main thread (Engine::SendMessage).
#pragma once
#include <jni.h>

#include <functional>
#include <string>

namespace ombrix {

using JavaMessageHandler = std::function<void(std::string objectName, std::string method, std::string payload)>;

class JavaEngineMessages {
 public:
  JavaEngineMessages() = delete;
  // Replaces where messages go (tests); an empty handler restores the default, Engine::SendMessage.
  static void SetHandler(JavaMessageHandler handler);
  // What the native method does: hands the message to the handler. Any thread.
  static void Deliver(std::string objectName, std::string method, std::string payload);
};

namespace java_detail {
bool RegisterEngineMessageNatives(JNIEnv* env);
}  // namespace java_detail

}  // namespace ombrix
