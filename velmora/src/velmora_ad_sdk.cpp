// The facade: initialisation once from a configuration, reported on the main thread; permission and
// version pass-throughs to the bridge.
#include "velmora/velmora_ad_sdk.h"

#include "ombrix/core/log.h"
#include "velmora/velmora_ad_manager.h"
#include "velmora/velmora_error_codes.h"
#include "velmora_ad_activity.h"
#include "velmora_ad_sdk_state.h"
#include "velmora_layer_access.h"

namespace velmora {

using ombrix::Log;

namespace {

// How the inspection shows a successful answer: its outcome and message.
std::string InitAnswerText(const std::optional<VelmoraInitResult>& result) {
  // A null answer prints as a success with the bridge-returned-null text. An unsuccessful result
  // with message "x" gives "unsuccessful (x)", and one without a message gives "unsuccessful ()".
  if (!result) return "success (" + std::string(init_messages::kBridgeReturnedNull) + ")";
  return std::string(result->Success() ? "success" : "unsuccessful") + " (" + result->Message().value_or("") + ")";
}

}  // namespace

bool VelmoraAdSdk::IsInitialized() { return Internal::Get().isInitialized.load(); }

// The state behind this is built on first use and its bridge pointer is const, so every later call
// returns the same bridge, even if the factory is overridden afterwards.
std::shared_ptr<IVelmoraPlatformBridge> VelmoraAdSdk::GetBridge() { return Internal::Get().Bridge; }

void VelmoraAdSdk::Init(std::shared_ptr<const VelmoraAdConfig> config, VelmoraInitResultCallback onSuccess,
                        VelmoraErrorCallback onFailure) {
  InitializeInternal(std::move(config), std::move(onSuccess), std::move(onFailure));
}

void VelmoraAdSdk::InitializeInternal(std::shared_ptr<const VelmoraAdConfig> config,
                                      VelmoraInitResultCallback onSuccess, VelmoraErrorCallback onFailure) {
  // This test comes before the null check, so once initialised even a null configuration is
  // answered with AlreadyInitialized and leaves the manager as it is.
  if (IsInitialized()) {
    Log::Info("[Velmora] Initialize called, but SDK is already initialized.");
    DispatchToMainThread([onSuccess = std::move(onSuccess)] {
      if (onSuccess) onSuccess(VelmoraInitResult::AlreadyInitialized());
    });
    return;
  }
  if (!config) {
    VelmoraAdManager::Clear();
    VelmoraError error(std::string(error_codes::kInvalidConfig), "VelmoraAdConfig cannot be null");
    Log::Error(error.ToString());
    // The error is captured by value because, off the main thread, the action can run after this
    // function has returned.
    DispatchToMainThread([onFailure = std::move(onFailure), error] {
      if (onFailure) onFailure(error);
    });
    return;
  }
  VelmoraPlatformInitOptions options = VelmoraLayerAccess::ToPlatformOptions(*config);
  // Applied before the bridge is called, because on the main thread the bridge's answer, and so
  // the caller's callback, can run before Initialize returns.
  VelmoraAdManager::ApplyConfig(config);

  auto successHandler = [onSuccess = std::move(onSuccess)](const std::optional<VelmoraInitResult>& result) {
    // Both captures are copies: the result is only a reference to the bridge's object, and the
    // handler keeps its own callback.
    DispatchToMainThread([onSuccess, result] {
      // The flag changes before the callback runs, so a callback that asks IsInitialized sees the
      // new state. The failure path keeps the same order.
      Internal::SetInitialized(result && result->Success());
      ad_activity::InitAnswered(InitAnswerText(result));
      if (onSuccess) {
        onSuccess(result ? *result : VelmoraInitResult::Ok(std::string(init_messages::kBridgeReturnedNull)));
      }
    });
  };
  auto failureHandler = [onFailure = std::move(onFailure)](const std::optional<VelmoraError>& error) {
    DispatchToMainThread([onFailure, error] {
      Internal::SetInitialized(false);
      // A bridge may fail without giving an error; the caller's callback still receives one, with
      // code kBridgeError.
      VelmoraError reported = error ? *error : VelmoraError(std::string(error_codes::kBridgeError), "Initialization failed");
      ad_activity::InitAnswered(reported.ToString());
      if (onFailure) onFailure(reported);
    });
  };
  // Recorded before the call, since a bridge that answers at once on the main thread would
  // otherwise record its answer ahead of the request.
  ad_activity::InitRequested();
  // The options live on this stack frame, so a bridge must copy whatever it needs after Initialize
  // returns.
  GetBridge()->Initialize(&options, std::move(successHandler), std::move(failureHandler));
}

void VelmoraAdSdk::RequestPermissionIfNecessary() { GetBridge()->RequestPermissionIfNeeded(); }

void VelmoraAdSdk::RequestPermissionIfNeeded() { RequestPermissionIfNecessary(); }

// "unknown" stands in only for a bridge that returns no version; a bridge's own fallback text
// passes through unchanged.
std::string VelmoraAdSdk::GetVersion() { return GetBridge()->GetSdkVersion().value_or("unknown"); }

std::string VelmoraAdSdk::GetSdkVersion() { return GetVersion(); }

}  // namespace velmora
