// The platform bridge over the app's Java class com.velmora.ombrix.VelmoraOmbrixBridge: every operation
// is a guarded JNI call through ombrix/java, loads report through Java listener proxies, and every
// report reaches the caller on the main thread through VelmoraAdSdk::DispatchToMainThread.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <variant>

#include "android_json_object.h"
#include "ombrix/java/java_class.h"
#include "ombrix/java/java_proxy.h"
#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_platform_bridge.h"

namespace velmora {

/// Made once by VelmoraPlatformBridgeFactory::Create (always through std::make_shared) and kept for the
/// process. Operations are called on the main thread; the listeners' callbacks arrive on Java threads.
/// The Java class and each of its methods are looked up at first use and cached, each on its own: a
/// missing method fails only the calls that need it, with its name in the failure.
class AndroidVelmoraBridge final : public VelmoraPlatformBridgeBase,
                                   public std::enable_shared_from_this<AndroidVelmoraBridge> {
 public:
  static constexpr const char* BridgeClassName = "com.velmora.ombrix.VelmoraOmbrixBridge";
  static constexpr const char* LoadListenerClassName = "com.velmora.ombrix.VelmoraOmbrixBridge$LoadListener";

  class AndroidLoadCallback;

  /// `bridgeClassName`: the Java class of the calls (another one only in tests, for example a class of an
  /// older version that lacks a method).
  explicit AndroidVelmoraBridge(std::string bridgeClassName = BridgeClassName);

  void Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler onSuccess,
                  InitFailureHandler onFailure) override;
  void DestroyAd(const VelmoraPlatformAdHandlePtr& handle) override;
  bool IsAdValid(const VelmoraPlatformAdHandlePtr& handle) override;
  void RequestPermissionIfNeeded() override;
  std::optional<std::string> GetSdkVersion() override;

  /// Loads of any type, the four public loads included; other types fail with "unsupported_type".
  void LoadAd(VelmoraAdType type, std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
              VelmoraErrorCallback onFailure) override;
  /// Every kind shows through the one Java showAd; `options` may be null.
  bool ShowAd(VelmoraAdType type, const VelmoraPlatformAdHandlePtr& handle,
              const VelmoraAdShowOptions* options) override;
  /// Forgets the pending load of `handleId` (nothing for an empty id). Any thread.
  void RemoveLoadCallback(const std::string& handleId);

  /// Pending loads, for tests and diagnostics. Any thread.
  std::size_t PendingLoadCount() const;
  std::shared_ptr<AndroidLoadCallback> PendingLoad(const std::string& handleId) const;

 private:
  void InitializeOnceJavaIsThere(VelmoraPlatformInitOptions options, InitSuccessHandler onSuccess,
                                 InitFailureHandler onFailure);
  void InitializeInJava(const VelmoraPlatformInitOptions& options, InitSuccessHandler onSuccess,
                        InitFailureHandler onFailure);
  void DestroyAdInternal(const VelmoraPlatformAdHandlePtr& handle);
  // The bridge class (cachedBridgeClass) and one of its static methods, each looked up at its first use
  // and kept; main thread. A missing class or method throws (the Java error names it) and is looked up
  // again next time.
  const ombrix::JavaClass& BridgeClass();
  ombrix::JavaMethod BridgeMethod(const char* name, const char* signature);
  const ombrix::JavaClass& LoadListenerClass();
  template <typename R, typename... A>
  R CallBridge(const char* name, const char* signature, const A&... args) {
    const ombrix::JavaMethod method = BridgeMethod(name, signature);
    return BridgeClass().CallStatic<R>(method, args...);
  }

  const std::string bridgeClassName;
  ombrix::JavaClass cachedBridgeClass;
  ombrix::JavaClass cachedLoadListenerClass;
  std::map<std::string, std::shared_ptr<AndroidLoadCallback>> loadCallbacks;
  mutable std::mutex loadCallbacksLock;
};

/// The Java LoadListener of one load, as a proxy whose onSuccess/onError reach this object on the Java
/// side's thread. Kept alive by the bridge's table while pending, and by the Java side for as long as it
/// holds the listener (the proxy registry releases it once Java has collected the proxy).
class AndroidVelmoraBridge::AndroidLoadCallback final
    : public ombrix::IJavaProxyTarget,
      public std::enable_shared_from_this<AndroidLoadCallback> {
 public:
  using SuccessCallback = std::function<void()>;

  AndroidLoadCallback(std::weak_ptr<AndroidVelmoraBridge> owner, std::string handleId, SuccessCallback success,
                      VelmoraErrorCallback failure);

  /// Takes the handle's id (a null handle changes nothing).
  void SetHandle(const VelmoraPlatformAdHandlePtr& handle);
  void SetSuccessCallback(SuccessCallback callback);
  std::string handleId() const;

  /// Called by the Java side, on its thread.
  void onSuccess();
  void onError(const std::optional<std::string>& code, const std::optional<std::string>& message);

  ombrix::JavaLocalRef<jobject> Invoke(const ombrix::JavaProxyCall& call) override;

 private:
  SuccessCallback successCallback() const;

  std::weak_ptr<AndroidVelmoraBridge> owner;
  mutable std::mutex mutex;  // handleId and success are set on the main thread, read on Java threads
  std::string handleId_;
  SuccessCallback success;
  const VelmoraErrorCallback failure;
};

}  // namespace velmora
