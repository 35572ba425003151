// Java failures as C++ errors: a pending Java exception becomes a JavaException carrying the Java class
// name and message, and is cleared. Also the reverse, for native methods: a C++ error becomes a Java throw.
#pragma once
#include <jni.h>

#include <stdexcept>
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// A Java exception caught at a JNI call. what() reads like Java's toString: "class: message" (or just the
// class name when the message is null).
class OMBRIX_API JavaException : public std::runtime_error {
 public:
  JavaException(std::string className, std::string message, bool hasMessage = true);
  const std::string& className() const { return className_; }
  const std::string& message() const { return message_; }

 private:
  std::string className_;
  std::string message_;
};

// Misuse of the interop itself: no JVM, a null object called, a missing class loader.
class OMBRIX_API JavaInteropError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// If a Java exception is pending: clears it and throws it as a JavaException.
OMBRIX_API void ThrowIfJavaException(JNIEnv* env);

// Turns the C++ exception being handled into a pending Java RuntimeException (call inside a catch block
// of a native method; a C++ exception must never cross back into the JVM).
OMBRIX_API void ThrowCurrentExceptionToJava(JNIEnv* env) noexcept;

}  // namespace ombrix
