// Interface proxies: a Java object implementing a Java interface whose calls run a C++ object. Java holds
// only an id into a registry here; the C++ target stays alive until Java has collected the proxy, and a
// call that arrives for an id no longer registered fails in Java instead of touching freed memory.
#pragma once
#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/java/java_class.h"

namespace ombrix {

// One call on a proxy, as the Java side made it (arguments boxed). Valid during the call only.
class OMBRIX_API JavaProxyCall {
 public:
  JavaProxyCall(JNIEnv* env, std::string method, jobjectArray args) : env_(env), method_(std::move(method)), args_(args) {}
  JNIEnv* env() const { return env_; }
  const std::string& method() const { return method_; }
  int Size() const;
  // Argument i as a new local reference (null for a null argument).
  JavaLocalRef<jobject> Arg(int index) const;
  // Argument i as text: nullopt for null; throws JavaInteropError when it is not a String.
  std::optional<std::string> StringArg(int index) const;

 private:
  JNIEnv* env_;
  std::string method_;
  jobjectArray args_;
};

// What a proxy's calls run. Called on whatever Java thread calls the proxy.
class OMBRIX_API IJavaProxyTarget {
 public:
  virtual ~IJavaProxyTarget() = default;
  // Handles one interface method by name; the returned reference (or null) becomes the Java result. A
  // thrown error reaches the Java caller as a RuntimeException with the error's text.
  virtual JavaLocalRef<jobject> Invoke(const JavaProxyCall& call) = 0;
};

class OMBRIX_API JavaProxy {
 public:
  JavaProxy() = delete;
  // A new Java object implementing `iface` (an interface) that forwards to `target`.
  static JavaLocalRef<jobject> Create(const JavaClass& iface, std::shared_ptr<IJavaProxyTarget> target);
  // Proxies whose targets are still registered (not yet collected by Java).
  static std::size_t LiveCount();
};

namespace java_detail {
// Registers the glue's native methods; false when the glue class is not on the class path.
OMBRIX_API bool RegisterProxyNatives(JNIEnv* env);
}  // namespace java_detail

}  // namespace ombrix
