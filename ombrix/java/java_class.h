// Java classes and objects from C++: class lookup, cached method ids, static and instance calls with
// typed arguments and results. Every call checks for a pending Java exception and throws JavaException.
#pragma once
#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/java/java_exception.h"
#include "ombrix/java/java_ref.h"
#include "ombrix/java/java_string.h"
#include "ombrix/java/java_virtual_machine.h"

namespace ombrix {

// A looked-up method: its id, whether it is static, and its return kind (the JNI type letter).
struct JavaMethod {
  jmethodID id = nullptr;
  bool isStatic = false;
  char returnKind = 'V';  // V Z B C S I J F D, or L for any object or array
};

// Arguments of one call as jvalues. Strings given as UTF-8 become Java strings that live as long as this.
// Belongs to the thread that made it (its strings are local references).
class OMBRIX_API JavaArgs {
 public:
  explicit JavaArgs(JNIEnv* env) : env_(env) {}
  void Add(bool value);
  void Add(std::int32_t value);
  void Add(std::int64_t value);
  void Add(float value) { Add(static_cast<double>(value)); }
  void Add(double value);
  void Add(jobject value);
  void Add(std::nullptr_t) { Add(static_cast<jobject>(nullptr)); }
  void Add(std::string_view text);
  void Add(const char* text) { Add(std::string_view(text)); }
  void Add(const std::string& text) { Add(std::string_view(text)); }
  template <typename T>
  void Add(const JavaLocalRef<T>& ref) { Add(static_cast<jobject>(ref.get())); }
  template <typename T>
  void Add(const JavaGlobalRef<T>& ref) { Add(static_cast<jobject>(ref.get())); }
  const jvalue* data() const { return values_.data(); }
  std::size_t size() const { return values_.size(); }

 private:
  JNIEnv* env_;
  std::vector<jvalue> values_;
  std::vector<JavaLocalRef<jstring>> strings_;
};

namespace java_detail {
// Calls and checks for an exception; the result is raw (locals in it are owned by the caller).
OMBRIX_API jvalue Invoke(JNIEnv* env, jclass cls, jobject target, const JavaMethod& method, const jvalue* args);
OMBRIX_API void RequireKind(const JavaMethod& method, std::string_view allowed);

template <typename R>
R Convert(JNIEnv* env, const JavaMethod& method, jvalue value) {
  if constexpr (std::is_void_v<R>) {
    RequireKind(method, "V");
  } else if constexpr (std::is_same_v<R, bool>) {
    RequireKind(method, "Z");
    return value.z == JNI_TRUE;
  } else if constexpr (std::is_same_v<R, std::int32_t>) {
    RequireKind(method, "ISBC");
    return value.i;
  } else if constexpr (std::is_same_v<R, std::int64_t>) {
    RequireKind(method, "J");
    return value.j;
  } else if constexpr (std::is_same_v<R, double>) {
    RequireKind(method, "D");
    return value.d;
  } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
    RequireKind(method, "L");
    JavaLocalRef<jobject> text(env, value.l);
    return FromJavaString(env, static_cast<jstring>(text.get()));
  } else {
    static_assert(std::is_same_v<R, JavaLocalRef<jobject>>, "unsupported Java result type");
    RequireKind(method, "L");
    return JavaLocalRef<jobject>(env, value.l);
  }
}

template <typename R, typename... A>
R Call(JNIEnv* env, jclass cls, jobject target, const JavaMethod& method, const A&... args) {
  JavaArgs packed(env);
  (packed.Add(args), ...);
  jvalue result = Invoke(env, cls, target, method, packed.data());
  return Convert<R>(env, method, result);
}
}  // namespace java_detail

// A Java class held by a global reference, with its method ids cached. Cheap to copy (copies share).
// Usable from any thread; calls run on the calling thread, attaching it when needed.
class OMBRIX_API JavaClass {
 public:
  JavaClass() = default;
  // Finds a class by "com.example.Name" or "com/example/Name" (nested: "Outer$Inner"). Works on native
  // threads too: falls back to the class loader of our Java glue. Throws JavaException when missing.
  static JavaClass Find(std::string_view name);
  // Wraps a class reference the caller already has (the caller keeps its reference).
  static JavaClass FromRef(JNIEnv* env, jclass cls);

  jclass get() const;
  explicit operator bool() const { return state_ != nullptr; }
  const std::string& name() const;

  // Method lookups; each id is looked up once and cached. Throws JavaException (NoSuchMethodError).
  JavaMethod StaticMethod(const char* name, const char* signature) const;
  JavaMethod Method(const char* name, const char* signature) const;

  template <typename R, typename... A>
  R CallStatic(const JavaMethod& method, const A&... args) const {
    return java_detail::Call<R>(JavaVirtualMachine::Env(), get(), nullptr, method, args...);
  }
  template <typename R, typename... A>
  R CallStatic(const char* name, const char* signature, const A&... args) const {
    return CallStatic<R>(StaticMethod(name, signature), args...);
  }
  // Static long fields, read and written without running any Java code: cheap enough for every frame.
  // Throws JavaException (NoSuchFieldError).
  std::int64_t GetStaticLong(const char* name) const;
  void SetStaticLong(const char* name, std::int64_t value) const;

  // Constructs an object with the constructor of `signature` ("()V", "(Ljava/lang/String;)V").
  template <typename... A>
  JavaLocalRef<jobject> New(const char* signature, const A&... args) const {
    JNIEnv* env = JavaVirtualMachine::Env();
    JavaArgs packed(env);
    (packed.Add(args), ...);
    return NewObject(env, Method("<init>", signature), packed);
  }

 private:
  struct State;
  JavaLocalRef<jobject> NewObject(JNIEnv* env, const JavaMethod& constructor, const JavaArgs& args) const;
  JavaMethod Lookup(const char* name, const char* signature, bool isStatic) const;
  jfieldID StaticField(const char* name, const char* signature) const;
  std::shared_ptr<State> state_;
};

// Calls an instance method of `target` (a local or global reference of the calling thread).
template <typename R, typename... A>
R CallJavaMethod(jobject target, const JavaMethod& method, const A&... args) {
  if (target == nullptr) throw JavaInteropError("Java method called on a null object");
  return java_detail::Call<R>(JavaVirtualMachine::Env(), nullptr, target, method, args...);
}

// The Java class name of an object ("java.lang.Integer"); empty for null.
OMBRIX_API std::string JavaClassNameOf(JNIEnv* env, jobject object);

}  // namespace ombrix
