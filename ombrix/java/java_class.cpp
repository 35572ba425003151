// Class lookup (with the glue's class loader as a fallback for native threads), method-id caching and
// the one place where JNI's typed Call*MethodA functions are chosen.
#include "ombrix/java/java_class.h"

#include <map>
#include <mutex>

namespace ombrix {

// Looks up Java classes, methods and static fields and caches the results in one State shared by
// the copies of a JavaClass. Find or FromRef builds the State, then Lookup and StaticField fill
// its two maps under the mutex. A JavaMethod from Lookup goes to Invoke, whose raw jvalue the
// header's templates convert. The global reference keeps the class loaded, and that keeps the
// cached ids valid. CaptureGlueClassLoader has to succeed before Find can use its fallback.
struct JavaClass::State {
  JavaGlobalRef<jclass> ref;
  std::string name;
  std::mutex mutex;
  std::map<std::string, JavaMethod, std::less<>> methods;
  std::map<std::string, jfieldID, std::less<>> fields;
};

namespace java_detail {
namespace {
// The class loader that loaded our glue: on Android, FindClass on a native thread sees only system
// classes, so app classes are loaded through it. Set once at install, never released.
jobject g_glueClassLoader = nullptr;
// Valid whenever g_glueClassLoader is set, because it is assigned first; Find tests only the
// loader.
jmethodID g_loadClass = nullptr;
}  // namespace

void CaptureGlueClassLoader(JNIEnv* env) {
  if (g_glueClassLoader) return;
  JavaLocalRef<jclass> glue(env, env->FindClass("com/velmora/ombrix/interop/NativeInvocationHandler"));
  if (!glue) {
    // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until it
    // is cleared.
    env->ExceptionClear();  // no glue on the class path: plain FindClass only
    return;
  }
  // The class of a class object is java.lang.Class, which is where getClassLoader is declared.
  JavaLocalRef<jclass> classClass(env, env->GetObjectClass(glue.get()));
  jmethodID getLoader = env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
  ThrowIfJavaException(env);
  JavaLocalRef<jobject> loader(env, env->CallObjectMethod(glue.get(), getLoader));
  ThrowIfJavaException(env);
  // A null loader means the bootstrap loader, which plain FindClass already covers.
  if (!loader) return;
  JavaLocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
  ThrowIfJavaException(env);
  g_loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  ThrowIfJavaException(env);
  // Published last, so a throw in an earlier step leaves the fallback off and a later call can try
  // again. The global reference is needed because the local one ends with this function.
  g_glueClassLoader = env->NewGlobalRef(loader.get());
}

// `allowed` is a set of kind letters: with "ISBC" a method returning short passes, while one
// returning long ('J') throws. Convert runs this after the call, so the Java method has already
// run when a mismatch is reported.
void RequireKind(const JavaMethod& method, std::string_view allowed) {
  if (allowed.find(method.returnKind) == std::string_view::npos) {
    throw JavaInteropError(std::string("Java result of kind '") + method.returnKind + "' read as another type");
  }
}

// Static calls use only `cls` and instance calls only `target`, so the other may be null, as it is
// in CallJavaMethod. The kind letter decides both the JNI function and the jvalue member that
// holds the result.
jvalue Invoke(JNIEnv* env, jclass cls, jobject target, const JavaMethod& method, const jvalue* args) {
  jvalue result{};
  const bool s = method.isStatic;
  switch (method.returnKind) {
    case 'V':
      s ? env->CallStaticVoidMethodA(cls, method.id, args) : env->CallVoidMethodA(target, method.id, args);
      break;
    case 'Z':
      result.z = s ? env->CallStaticBooleanMethodA(cls, method.id, args) : env->CallBooleanMethodA(target, method.id, args);
      break;
    case 'B':
      // Byte, char and short widen into the int member, because Convert reads all of them through
      // `i`: a byte of -1 stays -1, and a char of 0xFFFF becomes 65535.
      result.i = s ? env->CallStaticByteMethodA(cls, method.id, args) : env->CallByteMethodA(target, method.id, args);
      break;
    case 'C':
      result.i = s ? env->CallStaticCharMethodA(cls, method.id, args) : env->CallCharMethodA(target, method.id, args);
      break;
    case 'S':
      result.i = s ? env->CallStaticShortMethodA(cls, method.id, args) : env->CallShortMethodA(target, method.id, args);
      break;
    case 'I':
      result.i = s ? env->CallStaticIntMethodA(cls, method.id, args) : env->CallIntMethodA(target, method.id, args);
      break;
    case 'J':
      result.j = s ? env->CallStaticLongMethodA(cls, method.id, args) : env->CallLongMethodA(target, method.id, args);
      break;
    case 'F':
      result.d = s ? env->CallStaticFloatMethodA(cls, method.id, args) : env->CallFloatMethodA(target, method.id, args);
      break;
    case 'D':
      result.d = s ? env->CallStaticDoubleMethodA(cls, method.id, args) : env->CallDoubleMethodA(target, method.id, args);
      break;
    default:
      result.l = s ? env->CallStaticObjectMethodA(cls, method.id, args) : env->CallObjectMethodA(target, method.id, args);
      break;
  }
  if (env->ExceptionCheck()) {
    // The throw below would lose the only handle to a returned object, so it is released first;
    // DeleteLocalRef is one of the calls JNI permits with an exception pending.
    if (method.returnKind == 'L' && result.l) env->DeleteLocalRef(result.l);
    ThrowIfJavaException(env);
  }
  return result;
}

}  // namespace java_detail

void JavaArgs::Add(bool value) {
  jvalue v{};
  v.z = value ? JNI_TRUE : JNI_FALSE;
  values_.push_back(v);
}
void JavaArgs::Add(std::int32_t value) {
  jvalue v{};
  v.i = value;
  values_.push_back(v);
}
void JavaArgs::Add(std::int64_t value) {
  jvalue v{};
  v.j = value;
  values_.push_back(v);
}
void JavaArgs::Add(double value) {
  jvalue v{};
  v.d = value;
  values_.push_back(v);
}
void JavaArgs::Add(jobject value) {
  jvalue v{};
  v.l = value;
  values_.push_back(v);
}
void JavaArgs::Add(std::string_view text) {
  // The jvalue holds just the raw handle, so strings_ keeps the owning reference until the call
  // has been made.
  strings_.push_back(ToJavaString(env_, text));
  Add(static_cast<jobject>(strings_.back().get()));
}

JavaClass JavaClass::Find(std::string_view name) {
  JNIEnv* env = JavaVirtualMachine::Env();
  std::string slashed(name);
  std::string dotted(name);
  // FindClass wants slashes and loadClass wants dots, so "com.example.Name" is prepared in both
  // forms; the '$' of a nested class is left alone.
  for (char& c : slashed) c = c == '.' ? '/' : c;
  for (char& c : dotted) c = c == '/' ? '.' : c;
  JavaLocalRef<jclass> cls(env, env->FindClass(slashed.c_str()));
  if (!cls && java_detail::g_glueClassLoader) {
    // The FindClass error must go before the string is made and loadClass is called; if that fails
    // too, its exception is the one reported. Without a captured loader the original error stays
    // pending for the check below.
    env->ExceptionClear();
    JavaLocalRef<jstring> javaName = ToJavaString(env, dotted);
    cls = JavaLocalRef<jclass>(env, static_cast<jclass>(env->CallObjectMethod(
                                        java_detail::g_glueClassLoader, java_detail::g_loadClass, javaName.get())));
  }
  ThrowIfJavaException(env);
  JavaClass result = FromRef(env, cls.get());
  // Replaces the name FromRef read from Java with the dotted form of the requested one.
  result.state_->name = dotted;
  return result;
}

JavaClass JavaClass::FromRef(JNIEnv* env, jclass cls) {
  if (!cls) throw JavaInteropError("JavaClass made from a null class reference");
  JavaClass result;
  result.state_ = std::make_shared<State>();
  result.state_->ref = JavaGlobalRef<jclass>(env, cls);
  result.state_->name = JavaClassNameOf(env, cls);
  return result;
}

jclass JavaClass::get() const {
  if (!state_) throw JavaInteropError("Empty JavaClass used");
  return state_->ref.get();
}

const std::string& JavaClass::name() const {
  // Gives an empty JavaClass something lasting to return a reference to.
  static const std::string kNone;
  return state_ ? state_->name : kNone;
}

JavaMethod JavaClass::StaticMethod(const char* name, const char* signature) const {
  return Lookup(name, signature, true);
}

JavaMethod JavaClass::Method(const char* name, const char* signature) const {
  return Lookup(name, signature, false);
}

JavaMethod JavaClass::Lookup(const char* name, const char* signature, bool isStatic) const {
  jclass cls = get();
  // The prefix keeps static and instance lookups apart in one map: "s run()V" against "i run()V".
  // A failed lookup throws before the insert, so it is tried again next time.
  std::string key = std::string(isStatic ? "s " : "i ") + name + signature;
  std::lock_guard lock(state_->mutex);
  if (auto found = state_->methods.find(key); found != state_->methods.end()) return found->second;
  JNIEnv* env = JavaVirtualMachine::Env();
  JavaMethod method;
  method.isStatic = isStatic;
  method.id = isStatic ? env->GetStaticMethodID(cls, name, signature) : env->GetMethodID(cls, name, signature);
  ThrowIfJavaException(env);
  std::string_view sig(signature);
  std::size_t close = sig.find(')');
  // The return type follows the ')': "(I)V" gives 'V', while "()[B" gives '[', which is stored as
  // 'L' because arrays are returned as objects.
  char kind = close == std::string_view::npos || close + 1 >= sig.size() ? 'V' : sig[close + 1];
  method.returnKind = (kind == 'L' || kind == '[') ? 'L' : kind;
  state_->methods.emplace(std::move(key), method);
  return method;
}

jfieldID JavaClass::StaticField(const char* name, const char* signature) const {
  jclass cls = get();
  std::string key = std::string(name) + ' ' + signature;
  std::lock_guard lock(state_->mutex);
  if (auto found = state_->fields.find(key); found != state_->fields.end()) return found->second;
  JNIEnv* env = JavaVirtualMachine::Env();
  jfieldID id = env->GetStaticFieldID(cls, name, signature);
  ThrowIfJavaException(env);
  state_->fields.emplace(std::move(key), id);
  return id;
}

std::int64_t JavaClass::GetStaticLong(const char* name) const {
  // The signature is fixed to "J", so a field of that name with another type fails as
  // NoSuchFieldError.
  jfieldID id = StaticField(name, "J");
  return JavaVirtualMachine::Env()->GetStaticLongField(get(), id);
}

void JavaClass::SetStaticLong(const char* name, std::int64_t value) const {
  jfieldID id = StaticField(name, "J");
  JavaVirtualMachine::Env()->SetStaticLongField(get(), id, value);
}

JavaLocalRef<jobject> JavaClass::NewObject(JNIEnv* env, const JavaMethod& constructor, const JavaArgs& args) const {
  JavaLocalRef<jobject> object(env, env->NewObjectA(get(), constructor.id, args.data()));
  ThrowIfJavaException(env);
  return object;
}

std::string JavaClassNameOf(JNIEnv* env, jobject object) {
  if (!object) return {};
  JavaLocalRef<jclass> cls(env, env->GetObjectClass(object));
  JavaLocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
  ThrowIfJavaException(env);
  // For a class object itself, name the class it stands for.
  jboolean isClass = env->IsInstanceOf(object, classClass.get());
  // Without this choice a class reference, such as the one FromRef passes, would be named
  // "java.lang.Class".
  jobject named = isClass ? object : cls.get();
  // java.lang.Class is never unloaded, so its method id stays valid.
  static const jmethodID getName = [&] {
    // A throw here leaves the static uninitialised, so the next call repeats the lookup.
    jmethodID id = env->GetMethodID(classClass.get(), "getName", "()Ljava/lang/String;");
    ThrowIfJavaException(env);
    return id;
  }();
  JavaLocalRef<jstring> name(env, static_cast<jstring>(env->CallObjectMethod(named, getName)));
  ThrowIfJavaException(env);
  return FromJavaString(env, name.get()).value_or("");
}

JavaLocalFrame::JavaLocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
  // A throwing constructor means the destructor never runs, so no frame is popped that was not
  // pushed.
  if (!pushed_) ThrowIfJavaException(env);
}

JavaLocalFrame::~JavaLocalFrame() {
  // Frees the local references made inside the frame; the null argument means none is carried out
  // to the enclosing frame.
  if (pushed_) env_->PopLocalFrame(nullptr);
}

namespace java_detail {
std::atomic<std::int64_t>& LiveLocalRefs() {
  static std::atomic<std::int64_t> count{0};
  return count;
}
}  // namespace java_detail

std::int64_t JavaLiveLocalRefCount() { return java_detail::LiveLocalRefs().load(); }

}  // namespace ombrix
