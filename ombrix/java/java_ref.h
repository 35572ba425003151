// Owning wrappers of JNI references: JavaLocalRef deletes its local reference when it goes out of scope,
// JavaGlobalRef its global one. Local references belong to one thread and must die on it while attached.
#pragma once
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <utility>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// How many JavaLocalRefs are alive in the process; lets tests catch a wrapper that is never released.
OMBRIX_API std::int64_t JavaLiveLocalRefCount();

namespace java_detail {
OMBRIX_API std::atomic<std::int64_t>& LiveLocalRefs();
OMBRIX_API JNIEnv* CurrentEnv();  // the calling thread's env, attaching it if needed
// The same, or null when there is no VM or the thread cannot be attached (as while the VM shuts down).
OMBRIX_API JNIEnv* CurrentEnvIfAvailable() noexcept;
}  // namespace java_detail

// A local reference owned for the rest of the scope. Move-only. Null is allowed.
template <typename T = jobject>
class JavaLocalRef {
 public:
  JavaLocalRef() = default;
  JavaLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {
    if (ref_) java_detail::LiveLocalRefs().fetch_add(1, std::memory_order_relaxed);
  }
  JavaLocalRef(const JavaLocalRef&) = delete;
  JavaLocalRef& operator=(const JavaLocalRef&) = delete;
  JavaLocalRef(JavaLocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  JavaLocalRef& operator=(JavaLocalRef&& other) noexcept {
    if (this != &other) {
      Reset();
      env_ = other.env_;
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  ~JavaLocalRef() { Reset(); }

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  JNIEnv* env() const { return env_; }

  // Gives up ownership: the caller now deletes the reference (or returns it to Java).
  T Release() {
    if (ref_) java_detail::LiveLocalRefs().fetch_sub(1, std::memory_order_relaxed);
    return std::exchange(ref_, nullptr);
  }
  void Reset() {
    if (ref_) {
      env_->DeleteLocalRef(ref_);
      java_detail::LiveLocalRefs().fetch_sub(1, std::memory_order_relaxed);
      ref_ = nullptr;
    }
  }

 private:
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

// A global reference: valid on every thread until destroyed. Copying makes a new global reference.
template <typename T = jobject>
class JavaGlobalRef {
 public:
  JavaGlobalRef() = default;
  // Takes a new global reference to `ref` (which stays owned by the caller).
  JavaGlobalRef(JNIEnv* env, T ref) : ref_(ref ? static_cast<T>(env->NewGlobalRef(ref)) : nullptr) {}
  JavaGlobalRef(const JavaGlobalRef& other)
      : ref_(other.ref_ ? static_cast<T>(java_detail::CurrentEnv()->NewGlobalRef(other.ref_)) : nullptr) {}
  JavaGlobalRef& operator=(const JavaGlobalRef& other) {
    if (this != &other) *this = JavaGlobalRef(other);
    return *this;
  }
  JavaGlobalRef(JavaGlobalRef&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  JavaGlobalRef& operator=(JavaGlobalRef&& other) noexcept {
    if (this != &other) {
      Reset();
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  ~JavaGlobalRef() { Reset(); }

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  // Never throws, so that it is safe in destructors: without a VM to give it back to, the reference is
  // simply forgotten (the VM is gone or going, and its references with it).
  void Reset() noexcept {
    if (!ref_) return;
    if (JNIEnv* env = java_detail::CurrentEnvIfAvailable()) env->DeleteGlobalRef(ref_);
    ref_ = nullptr;
  }

 private:
  T ref_ = nullptr;
};

// Pushes a JNI local frame for a scope, so every local made inside is freed at its end even on a path
// that forgets one. Used in long loops on attached native threads.
class OMBRIX_API JavaLocalFrame {
 public:
  explicit JavaLocalFrame(JNIEnv* env, jint capacity = 16);
  JavaLocalFrame(const JavaLocalFrame&) = delete;
  JavaLocalFrame& operator=(const JavaLocalFrame&) = delete;
  ~JavaLocalFrame();

 private:
  JNIEnv* env_;
  bool pushed_;
};

}  // namespace ombrix
