// AndroidVelmoraBridge: the Java call contract of VelmoraOmbrixBridge, the load-callback table and the
// reports on the main thread. Every Java call is guarded; nothing escapes to the caller.
#include "android_velmora_bridge.h"

#include "ombrix/core/log.h"
#include "ombrix/core/log_quote.h"
#include "ombrix/core/synchronization_context.h"
#include "ombrix/java/java_virtual_machine.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_error_codes.h"
#include "velmora_bridge_payload.h"

namespace velmora {
namespace {

using ombrix::JavaClass;
using ombrix::JavaLocalRef;
using ombrix::JavaMethod;
using ombrix::Log;

// JNI signatures of the bridge class's static methods.
constexpr const char* kInitializeSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;Ljava/lang/String;)Z";
// One signature serves the four load methods. The returned string is the handle id; the outcome of
// the load comes separately, through the listener argument.
constexpr const char* kLoadSignature =
    "(Lorg/json/JSONObject;Lcom/velmora/ombrix/VelmoraOmbrixBridge$LoadListener;)Ljava/lang/String;";
// The return letter has to agree with the result type given to CallBridge: Z here goes with
// CallBridge<bool>, V below with CallBridge<void>.
constexpr const char* kShowAdSignature = "(Ljava/lang/String;Lorg/json/JSONObject;)Z";
constexpr const char* kHandleIdVoidSignature = "(Ljava/lang/String;)V";
constexpr const char* kHandleIdBoolSignature = "(Ljava/lang/String;)Z";

// Null for a type the Java class has no load for, which LoadAd turns into kUnsupportedType. A type
// added here needs a static Java method that fits kLoadSignature.
const char* LoadMethodName(VelmoraAdType adType) {
  switch (adType) {
    case VelmoraAdType::RewardVideo: return "loadRewardVideoAd";
    case VelmoraAdType::Interstitial: return "loadInterstitialAd";
    case VelmoraAdType::Banner: return "loadBannerAd";
    case VelmoraAdType::Splash: return "loadSplashAd";
    default: return nullptr;
  }
}

std::string OrEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

// The posted lambda runs after the caller has returned, so it owns copies of the code and the
// message; a text taken from an exception would be gone by then. An empty callback is tolerated.
void ReportFailure(const VelmoraErrorCallback& onFailure, std::string_view code, std::string message) {
  VelmoraAdSdk::DispatchToMainThread([onFailure, code = std::string(code), message = std::move(message)] {
    if (onFailure) onFailure(VelmoraError(code, message));
  });
}

// The same hand-over as ReportFailure, for the handler type of the initialisation.
void ReportInitFailure(const IVelmoraPlatformBridge::InitFailureHandler& onFailure, std::string_view code,
                       std::string message) {
  VelmoraAdSdk::DispatchToMainThread([onFailure, code = std::string(code), message = std::move(message)] {
    if (onFailure) onFailure(VelmoraError(code, message));
  });
}

// Throws on a null handle instead of passing an empty id to Java. Both callers evaluate it inside
// their try block, so the throw ends as a logged warning, and ShowAd answers false.
const char* RequireHandle(const VelmoraPlatformAdHandlePtr& handle) {
  if (!handle) throw std::invalid_argument("Value cannot be null. (Parameter 'handle')");
  return handle->DebugId().c_str();
}

}  // namespace

AndroidVelmoraBridge::AndroidVelmoraBridge(std::string bridgeClassName) : bridgeClassName(std::move(bridgeClassName)) {}

// ---- The Java class and its methods ----

const JavaClass& AndroidVelmoraBridge::BridgeClass() {
  // The cache is assigned once Find has returned; when Find throws, it stays empty and the next
  // call searches again.
  if (!cachedBridgeClass) cachedBridgeClass = JavaClass::Find(bridgeClassName);
  return cachedBridgeClass;
}

const JavaClass& AndroidVelmoraBridge::LoadListenerClass() {
  if (!cachedLoadListenerClass) cachedLoadListenerClass = JavaClass::Find(LoadListenerClassName);
  return cachedLoadListenerClass;
}

// JavaClass keeps every id it has found; a missing method throws NoSuchMethodError, which names the
// method with its class and signature, and is looked up again at the next call that needs it.
JavaMethod AndroidVelmoraBridge::BridgeMethod(const char* name, const char* signature) {
  return BridgeClass().StaticMethod(name, signature);
}

// ---- Initialise ----

void AndroidVelmoraBridge::Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler onSuccess,
                                      InitFailureHandler onFailure) {
  // Checked first because the options are dereferenced below and copied at the end.
  if (!options) {
    ReportInitFailure(onFailure, error_codes::kAndroidInvalidOptions, "Initialization options cannot be null");
    return;
  }
  // The native library only answers false without these: say which one is missing instead.
  if (auto missing = options->MissingRequiredField()) {
    ReportInitFailure(onFailure, missing->Code(), missing->Message());
    return;
  }
  // The options are passed by value from here on: the wait may span many main-thread turns, while
  // the caller's pointer need not outlive this call.
  InitializeOnceJavaIsThere(*options, std::move(onSuccess), std::move(onFailure));
}

// The Java side may still be starting (a desktop JVM beside the first frames): the call then waits for it
// turn by turn on the main thread, as for any slow native library, so that no frame waits for it; past
// the JVM's start-up time-out it fails with the reason.
void AndroidVelmoraBridge::InitializeOnceJavaIsThere(VelmoraPlatformInitOptions options, InitSuccessHandler onSuccess,
                                                     InitFailureHandler onFailure) {
  auto* mainThread = ombrix::SynchronizationContext::Current();
  // Posting again needs three things: a context to post to, a JVM that is not there yet, and a
  // start that is still expected. As soon as one fails, control falls through to InitializeInJava,
  // whose catch block turns a JVM that is still absent into a reported failure.
  if (mainThread && !ombrix::JavaVirtualMachine::IsAvailable() && ombrix::JavaVirtualMachine::IsInstallExpected()) {
    // The shared pointer keeps the bridge alive while the retry is queued. Every retry runs the
    // test above afresh and posts at most one successor.
    mainThread->Post([self = shared_from_this(), options = std::move(options), onSuccess, onFailure] {
      self->InitializeOnceJavaIsThere(options, onSuccess, onFailure);
    });
    return;
  }
  InitializeInJava(options, std::move(onSuccess), std::move(onFailure));
}

void AndroidVelmoraBridge::InitializeInJava(const VelmoraPlatformInitOptions& o, InitSuccessHandler onSuccess,
                                            InitFailureHandler onFailure) {
  try {
    // DataJson wins when it has text, otherwise CustomConfigJson is sent. With DataJson "" and
    // CustomConfigJson "{}", Java receives "{}"; with neither set it receives "".
    const std::string configJson = !OrEmpty(o.DataJson).empty() ? *o.DataJson : OrEmpty(o.CustomConfigJson);
    // The eleven arguments follow kInitializeSignature by position, with the two booleans fourth
    // and ninth. The others are all strings, so swapping two of them would still compile and be
    // accepted by the JVM.
    const bool initialized = CallBridge<bool>(
        "initialize", kInitializeSignature, o.GetAppIdString(), OrEmpty(o.Channel), OrEmpty(o.SubChannel), o.EnableLog,
        OrEmpty(o.MediaName), OrEmpty(o.MediaKey), OrEmpty(o.PlatformClientId), configJson, o.ShakeEnabled,
        OrEmpty(o.MediaVersion), OrEmpty(o.AggregationChannel));
    if (initialized) {
      VelmoraAdSdk::DispatchToMainThread([onSuccess] {
        if (onSuccess) onSuccess(VelmoraInitResult::Ok(std::string(init_messages::kAndroidBridge)));
      });
    } else {
      // A plain false has its own code, which sets it apart from a call that threw and is reported
      // with kAndroidException below.
      ReportInitFailure(onFailure, error_codes::kAndroidInitFailed, "Bridge returned false");
    }
  } catch (const std::exception& failure) {
    Log::Exception(failure);
    ReportInitFailure(onFailure, error_codes::kAndroidException, failure.what());
  }
}

// ---- Loads ----

void AndroidVelmoraBridge::LoadAd(VelmoraAdType adType, std::shared_ptr<const VelmoraAdRequest> request,
                                  LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) {
  if (!request) {
    ReportFailure(onFailure, error_codes::kInvalidRequest, "Request cannot be null");
    return;
  }
  try {
    const VelmoraBridgePayload payload = ToBridgePayload(*request);
    // The listener starts without an id or a success callback, since both depend on the handle id
    // that the Java call has yet to return. The failure callback is known and goes in now. The
    // bridge is held weakly: it owns the table that owns the listener, and a strong pointer back
    // would form a cycle that keeps both alive.
    auto listener = std::make_shared<AndroidLoadCallback>(weak_from_this(), "", nullptr, onFailure);
    JavaLocalRef<jobject> json = BuildJsonObject(payload);
    const char* method = LoadMethodName(adType);
    if (!method) {
      ReportFailure(onFailure, error_codes::kUnsupportedType, "Unsupported ad type: " + ToString(adType));
      return;  // the JSON object is released on the way out
    }
    std::optional<std::string> handleId;
    {
      // The method is looked up before the proxy is made, so a missing method throws before a
      // proxy exists. The inner scope drops the local reference to the proxy as soon as the call
      // returns.
      const JavaMethod load = BridgeMethod(method, kLoadSignature);
      JavaLocalRef<jobject> proxy = ombrix::JavaProxy::Create(LoadListenerClass(), listener);
      handleId = BridgeClass().CallStatic<std::optional<std::string>>(load, json, proxy);
    }
    json.Reset();
    // Without an id there is nothing to show or destroy later, so the load counts as failed and
    // the listener does not enter the table.
    if (!handleId || handleId->empty()) {
      ReportFailure(onFailure, error_codes::kInvalidHandle, "Bridge returned null handle");
      return;
    }
    VelmoraPlatformAdHandlePtr handle = VelmoraPlatformAdHandle::FromNative(handleId);
    // This id is the key under which onSuccess and onError remove their own table entry.
    listener->SetHandle(handle);
    // The closure shares ownership of the handle, so the handle lives at least as long as the
    // listener holds this callback.
    listener->SetSuccessCallback([onSuccess, handle] {
      if (onSuccess) onSuccess(handle);
    });
    // The lock covers the table write alone; the Java call above runs without it. An id already in
    // the table has its listener replaced.
    std::lock_guard lock(loadCallbacksLock);
    loadCallbacks[*handleId] = listener;
  } catch (const std::exception& failure) {
    // Whatever is thrown from the payload to the table write ends here, so the caller gets a
    // report instead of an exception.
    Log::Warning(std::string("[Velmora][Android] LoadAd failed: ") + ombrix::QuoteForLog(failure.what()));
    ReportFailure(onFailure, error_codes::kAndroidException, failure.what());
  }
}

void AndroidVelmoraBridge::RemoveLoadCallback(const std::string& handleId) {
  if (handleId.empty()) return;
  // Locals are destroyed in reverse order, so this one, declared before the guard, outlives it.
  // Dropping the last reference may destroy captured callbacks and handles, and that must not
  // happen while the table is locked.
  std::shared_ptr<AndroidLoadCallback> removed;  // released outside the lock
  std::lock_guard lock(loadCallbacksLock);
  if (auto found = loadCallbacks.find(handleId); found != loadCallbacks.end()) {
    removed = std::move(found->second);
    loadCallbacks.erase(found);
  }
}

std::size_t AndroidVelmoraBridge::PendingLoadCount() const {
  std::lock_guard lock(loadCallbacksLock);
  return loadCallbacks.size();
}

std::shared_ptr<AndroidVelmoraBridge::AndroidLoadCallback> AndroidVelmoraBridge::PendingLoad(
    const std::string& handleId) const {
  std::lock_guard lock(loadCallbacksLock);
  auto found = loadCallbacks.find(handleId);
  // The returned shared pointer keeps the listener usable even if another thread removes the entry
  // right afterwards.
  return found == loadCallbacks.end() ? nullptr : found->second;
}

// ---- Show, destroy, validity ----

bool AndroidVelmoraBridge::ShowAd(VelmoraAdType, const VelmoraPlatformAdHandlePtr& handle,
                                  const VelmoraAdShowOptions* options) {
  try {
    // Null options and options with an empty payload both reach Java as a null object.
    JavaLocalRef<jobject> json = options ? BuildJsonObject(ToBridgePayload(*options)) : JavaLocalRef<jobject>();
    return CallBridge<bool>("showAd", kShowAdSignature, RequireHandle(handle), json);
  } catch (const std::exception& failure) {
    Log::Warning(std::string("[Velmora][Android] ShowAd failed: ") + ombrix::QuoteForLog(failure.what()));
    return false;
  }
}

void AndroidVelmoraBridge::DestroyAd(const VelmoraPlatformAdHandlePtr& handle) { DestroyAdInternal(handle); }

void AndroidVelmoraBridge::DestroyAdInternal(const VelmoraPlatformAdHandlePtr& handle) {
  try {
    CallBridge<void>("destroyAd", kHandleIdVoidSignature, RequireHandle(handle));
  } catch (const std::exception& failure) {
    Log::Warning(std::string("[Velmora][Android] DestroyAd failed: ") + ombrix::QuoteForLog(failure.what()));
  }
  // Placed after the catch block so that the pending load is forgotten even when the Java call
  // threw. A null handle becomes an empty id, for which RemoveLoadCallback does nothing.
  RemoveLoadCallback(handle ? handle->DebugId() : std::string());
}

bool AndroidVelmoraBridge::IsAdValid(const VelmoraPlatformAdHandlePtr& handle) {
  // A missing handle or empty id is an ordinary "not valid" here: it is answered without a Java
  // call or a warning.
  if (!handle || handle->DebugId().empty()) return false;
  try {
    return CallBridge<bool>("isAdValid", kHandleIdBoolSignature, handle->DebugId());
  } catch (const std::exception& failure) {
    Log::Warning(std::string("[Velmora][Android] IsAdValid failed: ") + ombrix::QuoteForLog(failure.what()));
    return false;
  }
}

// ---- Permission and version ----

void AndroidVelmoraBridge::RequestPermissionIfNeeded() {
  try {
    CallBridge<void>("requestPermissionIfNeeded", "()V");
  } catch (const std::exception& failure) {
    Log::Warning(std::string("[Velmora][Android] requestPermissionIfNeeded failed: ") + ombrix::QuoteForLog(failure.what()));
  }
}

std::optional<std::string> AndroidVelmoraBridge::GetSdkVersion() {
  try {
    // A null string from Java becomes "android-unknown" and an exception "android-error", so the
    // result holds a value on both paths. An empty string is passed on unchanged.
    return CallBridge<std::optional<std::string>>("getSdkVersion", "()Ljava/lang/String;").value_or("android-unknown");
  } catch (const std::exception& failure) {
    Log::Warning(std::string("[Velmora][Android] getSdkVersion failed: ") + ombrix::QuoteForLog(failure.what()));
    return "android-error";
  }
}

// ---- The load listener ----

AndroidVelmoraBridge::AndroidLoadCallback::AndroidLoadCallback(std::weak_ptr<AndroidVelmoraBridge> owner,
                                                               std::string handleId, SuccessCallback success,
                                                               VelmoraErrorCallback failure)
    : owner(std::move(owner)), handleId_(std::move(handleId)), success(std::move(success)), failure(std::move(failure)) {}

void AndroidVelmoraBridge::AndroidLoadCallback::SetHandle(const VelmoraPlatformAdHandlePtr& handle) {
  if (!handle) return;
  std::lock_guard lock(mutex);
  handleId_ = handle->DebugId();
}

void AndroidVelmoraBridge::AndroidLoadCallback::SetSuccessCallback(SuccessCallback callback) {
  std::lock_guard lock(mutex);
  success = std::move(callback);
}

std::string AndroidVelmoraBridge::AndroidLoadCallback::handleId() const {
  std::lock_guard lock(mutex);
  return handleId_;
}

AndroidVelmoraBridge::AndroidLoadCallback::SuccessCallback AndroidVelmoraBridge::AndroidLoadCallback::successCallback()
    const {
  std::lock_guard lock(mutex);
  // Returns a copy so that the callback runs with the mutex free; run under the lock, a callback
  // that used this listener again would deadlock.
  return success;
}

// Removes the table entry at once on the Java thread and leaves the report to the main thread. The
// posted lambda holds the listener itself, because the entry that kept it alive is gone by then.
// If the bridge no longer exists, the removal is skipped and the report still goes out.
void AndroidVelmoraBridge::AndroidLoadCallback::onSuccess() {
  if (auto bridge = owner.lock()) bridge->RemoveLoadCallback(handleId());
  // `success` is read when the posted callback runs, so a handle set meanwhile is seen.
  VelmoraAdSdk::DispatchToMainThread([self = shared_from_this()] {
    if (auto callback = self->successCallback()) callback();
  });
}

void AndroidVelmoraBridge::AndroidLoadCallback::onError(const std::optional<std::string>& code,
                                                       const std::optional<std::string>& message) {
  if (auto bridge = owner.lock()) bridge->RemoveLoadCallback(handleId());
  // A null or empty code from Java is replaced by kAndroidError, so the caller can rely on a code
  // being there; a null message becomes "".
  std::string errorCode = code && !code->empty() ? *code : std::string(error_codes::kAndroidError);
  // The failure callback is const and set in the constructor, so it is copied here without taking
  // the mutex.
  VelmoraAdSdk::DispatchToMainThread([failure = failure, errorCode = std::move(errorCode), text = OrEmpty(message)] {
    if (failure) failure(VelmoraError(errorCode, text));
  });
}

// Routes a Java call by method name, so the two names must match the Java interface. For onError,
// argument 0 is the code and argument 1 the message. Other names are ignored, and the answer is a
// null reference in every case.
JavaLocalRef<jobject> AndroidVelmoraBridge::AndroidLoadCallback::Invoke(const ombrix::JavaProxyCall& call) {
  if (call.method() == "onSuccess") {
    onSuccess();
  } else if (call.method() == "onError") {
    onError(call.StringArg(0), call.StringArg(1));
  }
  return {};
}

}  // namespace velmora
