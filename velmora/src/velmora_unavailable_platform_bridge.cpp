// Every operation of a host without the native library: reported failures on the main thread, false or
// fallback answers, and the Android bridge's warning lines.
#include "velmora_unavailable_platform_bridge.h"

#include "ombrix/core/log.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_error_codes.h"

namespace velmora {
namespace {

using ombrix::Log;

// Builds the error before dispatching, so the action owns copies of the code and message and does
// not depend on the caller's view. On the main thread the handler runs before this returns;
// elsewhere it runs later. An empty handler is skipped.
void ReportFailure(VelmoraErrorCallback onFailure, std::string_view code, std::string message) {
  VelmoraAdSdk::DispatchToMainThread([onFailure = std::move(onFailure),
                                      error = VelmoraError(std::string(code), std::move(message))] {
    if (onFailure) onFailure(error);
  });
}

void Warn(const char* operation) { Log::Warning(std::string("[Velmora][Android] ") + operation + " failed: " + VelmoraUnavailablePlatformBridge::kReason); }

}  // namespace

// The success handler is left unnamed because this bridge never calls it; each call ends in one
// dispatch to onFailure. Null options get their own error code and no log line, while real options
// are logged and reported with kReason.
void VelmoraUnavailablePlatformBridge::Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler,
                                                  InitFailureHandler onFailure) {
  std::optional<VelmoraError> error;
  if (!options) {
    error.emplace(std::string(error_codes::kAndroidInvalidOptions), "Initialization options cannot be null");
  } else {
    Log::Exception(std::string_view(kReason));
    error.emplace(std::string(error_codes::kAndroidException), kReason);
  }
  VelmoraAdSdk::DispatchToMainThread([onFailure = std::move(onFailure), error] {
    if (onFailure) onFailure(error);
  });
}

void VelmoraUnavailablePlatformBridge::LoadAd(VelmoraAdType, std::shared_ptr<const VelmoraAdRequest> request,
                                              LoadSuccessHandler, VelmoraErrorCallback onFailure) {
  // A null request is the caller's mistake, so it is reported under kInvalidRequest and without
  // the warning that the host lacks the library.
  if (!request) return ReportFailure(std::move(onFailure), error_codes::kInvalidRequest, "Request cannot be null");
  Warn("LoadAd");
  ReportFailure(std::move(onFailure), error_codes::kAndroidException, kReason);
}

// There is no failure callback for a show, so false and the warning are the only signs the caller
// gets.
bool VelmoraUnavailablePlatformBridge::ShowAd(VelmoraAdType, const VelmoraPlatformAdHandlePtr&,
                                              const VelmoraAdShowOptions*) {
  Warn("ShowAd");
  return false;
}

void VelmoraUnavailablePlatformBridge::DestroyAd(const VelmoraPlatformAdHandlePtr&) { Warn("DestroyAd"); }

// A null handle or one with an empty id is answered quietly; the warning is kept for handles that
// would have needed the native library. The answer is false either way.
bool VelmoraUnavailablePlatformBridge::IsAdValid(const VelmoraPlatformAdHandlePtr& handle) {
  if (!handle || handle->DebugId().empty()) return false;
  Warn("IsAdValid");
  return false;
}

void VelmoraUnavailablePlatformBridge::RequestPermissionIfNeeded() { Warn("requestPermissionIfNeeded"); }

// Returns a text rather than none, so VelmoraAdSdk::GetVersion yields "android-error" here and not
// its own "unknown".
std::optional<std::string> VelmoraUnavailablePlatformBridge::GetSdkVersion() {
  Warn("getSdkVersion");
  return std::string("android-error");
}

}  // namespace velmora
