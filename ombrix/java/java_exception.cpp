// Converting a pending Java exception into a JavaException (class name and message read with raw JNI,
// each step checked, so a failure while reading never recurses), and C++ errors into Java throws.
#include "ombrix/java/java_exception.h"

#include "ombrix/java/java_ref.h"
#include "ombrix/java/java_string.h"

namespace ombrix {
namespace {

std::string Describe(const std::string& className, const std::string& message, bool hasMessage) {
  return hasMessage ? className + ": " + message : className;
}

// Calls a no-argument String method; nullopt (exception cleared) when the call itself fails.
std::optional<std::string> CallStringMethod(JNIEnv* env, jobject target, const char* className,
                                            const char* method) {
  JavaLocalRef<jclass> cls(env, env->FindClass(className));
  if (!cls) {
    env->ExceptionClear();
    return std::nullopt;
  }
  jmethodID id = env->GetMethodID(cls.get(), method, "()Ljava/lang/String;");
  if (!id) {
    env->ExceptionClear();
    return std::nullopt;
  }
  JavaLocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(target, id)));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return std::nullopt;
  }
  return FromJavaString(env, text.get());
}

}  // namespace

JavaException::JavaException(std::string className, std::string message, bool hasMessage)
    : std::runtime_error(Describe(className, message, hasMessage)),
      className_(std::move(className)),
      message_(std::move(message)) {}

void ThrowIfJavaException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  JavaLocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
  env->ExceptionClear();
  std::string className = "java.lang.Throwable";
  {
    JavaLocalRef<jclass> cls(env, env->GetObjectClass(thrown.get()));
    if (auto name = CallStringMethod(env, cls.get(), "java/lang/Class", "getName")) className = *name;
  }
  std::optional<std::string> message = CallStringMethod(env, thrown.get(), "java/lang/Throwable", "getMessage");
  throw JavaException(className, message.value_or(""), message.has_value());
}

void ThrowCurrentExceptionToJava(JNIEnv* env) noexcept {
  if (env->ExceptionCheck()) return;  // a Java exception is already on its way
  std::string text = "native error";
  try {
    throw;
  } catch (const std::exception& error) {
    text = error.what();
  } catch (...) {
  }
  JavaLocalRef<jclass> cls(env, env->FindClass("java/lang/RuntimeException"));
  if (!cls) return;  // FindClass left its own error pending
  env->ThrowNew(cls.get(), text.c_str());
}

}  // namespace ombrix
