// The registry behind interface proxies and the glue's native methods nativeInvoke/nativeRelease.
// The registry is never destroyed: the JVM's reaper thread may still call in during process exit.
#include "ombrix/java/java_proxy.h"

#include <mutex>
#include <unordered_map>

namespace ombrix {
namespace {

// Lets Java run C++ objects through numeric ids. Create stores the target in a mutex-guarded map
// and hands the id to the Java factory; a Java call returns through NativeInvoke, which looks the
// id up, wraps the arguments in a JavaProxyCall and passes back the result. NativeRelease drops
// the entry. RegisterProxyNatives has to bind both natives before a proxy is called.
constexpr const char* kGlueClass = "com/velmora/ombrix/interop/NativeInvocationHandler";

class ProxyRegistry {
 public:
  static ProxyRegistry& Get() {
    static ProxyRegistry* registry = new ProxyRegistry();
    return *registry;
  }
  std::int64_t Add(std::shared_ptr<IJavaProxyTarget> target) {
    std::lock_guard lock(mutex_);
    // Ids only count up from 1 and are not reused, so a late call with an old id cannot reach a
    // newer target.
    std::int64_t id = next_++;
    targets_.emplace(id, std::move(target));
    return id;
  }
  std::shared_ptr<IJavaProxyTarget> Find(std::int64_t id) {
    std::lock_guard lock(mutex_);
    auto found = targets_.find(id);
    return found == targets_.end() ? nullptr : found->second;
  }
  // Locals die in reverse order: the lock is freed before `released`, so a target's destructor may
  // use the registry without deadlocking. An unknown id is ignored.
  void Remove(std::int64_t id) {
    std::shared_ptr<IJavaProxyTarget> released;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    if (auto found = targets_.find(id); found != targets_.end()) {
      released = std::move(found->second);
      targets_.erase(found);
    }
  }
  std::size_t Count() {
    std::lock_guard lock(mutex_);
    return targets_.size();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::int64_t, std::shared_ptr<IJavaProxyTarget>> targets_;
  std::int64_t next_ = 1;
};

const JavaClass& GlueClass() {
  static const JavaClass* glue = new JavaClass(JavaClass::Find(kGlueClass));
  return *glue;
}

jobject JNICALL NativeInvoke(JNIEnv* env, jclass, jlong targetId, jstring method, jobjectArray args) {
  try {
    // This shared_ptr keeps the target alive for the whole call, even if another thread removes
    // the id meanwhile.
    std::shared_ptr<IJavaProxyTarget> target = ProxyRegistry::Get().Find(targetId);
    if (!target) throw JavaInteropError("Native proxy target " + std::to_string(targetId) + " is gone");
    JavaProxyCall call(env, FromJavaString(env, method).value_or(""), args);
    // Release hands the local reference to the JVM; otherwise the wrapper would delete it before
    // Java received it.
    return target->Invoke(call).Release();
  } catch (...) {
    ThrowCurrentExceptionToJava(env);
    return nullptr;
  }
}

void JNICALL NativeRelease(JNIEnv*, jclass, jlong targetId) { ProxyRegistry::Get().Remove(targetId); }

}  // namespace

int JavaProxyCall::Size() const { return args_ ? env_->GetArrayLength(args_) : 0; }

JavaLocalRef<jobject> JavaProxyCall::Arg(int index) const {
  if (index < 0 || index >= Size()) throw JavaInteropError("Proxy call " + method_ + " has no argument " + std::to_string(index));
  JavaLocalRef<jobject> arg(env_, env_->GetObjectArrayElement(args_, index));
  ThrowIfJavaException(env_);
  return arg;
}

std::optional<std::string> JavaProxyCall::StringArg(int index) const {
  JavaLocalRef<jobject> arg = Arg(index);
  // Null must be handled first, since JNI's IsInstanceOf answers true for a null reference.
  if (!arg) return std::nullopt;
  JavaLocalRef<jclass> stringClass(env_, env_->FindClass("java/lang/String"));
  ThrowIfJavaException(env_);
  if (!env_->IsInstanceOf(arg.get(), stringClass.get())) {
    throw JavaInteropError("Proxy call " + method_ + ": argument " + std::to_string(index) + " is not a String");
  }
  return FromJavaString(env_, static_cast<jstring>(arg.get()));
}

JavaLocalRef<jobject> JavaProxy::Create(const JavaClass& iface, std::shared_ptr<IJavaProxyTarget> target) {
  if (!target) throw JavaInteropError("Java proxy made without a target");
  // Class and method are looked up before Add, so a failed lookup leaves nothing registered.
  const JavaClass& glue = GlueClass();
  static const JavaMethod newProxy = glue.StaticMethod("newProxy", "(Ljava/lang/Class;J)Ljava/lang/Object;");
  std::int64_t id = ProxyRegistry::Get().Add(std::move(target));
  try {
    return glue.CallStatic<JavaLocalRef<jobject>>(newProxy, static_cast<jobject>(iface.get()), id);
  } catch (...) {
    // Without a proxy handed back, the entry is taken out here so the target does not stay
    // registered.
    ProxyRegistry::Get().Remove(id);
    throw;
  }
}

std::size_t JavaProxy::LiveCount() { return ProxyRegistry::Get().Count(); }

namespace java_detail {
bool RegisterProxyNatives(JNIEnv* env) {
  JavaLocalRef<jclass> glue(env, env->FindClass(kGlueClass));
  if (!glue) {
    // A failed FindClass leaves an exception pending, which must be cleared before further JNI
    // calls.
    env->ExceptionClear();
    return false;
  }
  // The signatures must match the C++ parameters after env and class; the casts switch off any
  // compiler check.
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("nativeInvoke"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&NativeInvoke)},
      {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&NativeRelease)},
  };
  if (env->RegisterNatives(glue.get(), methods, 2) != JNI_OK) ThrowIfJavaException(env);
  return true;
}
}  // namespace java_detail

}  // namespace ombrix
