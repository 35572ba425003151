// A scriptable stand-in for the native advertising library: records every bridge call, answers loads
// with handle ids of its own, and reports outcomes inline, from a worker thread, or when the test says.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_export.h"
#include "velmora/velmora_platform_bridge.h"

namespace velmora::testing {

/// How the fake delivers initialise and load outcomes (always through VelmoraAdSdk::DispatchToMainThread).
enum class VelmoraFakeReportMode {
  Inline,        // from the calling thread, before the bridge call returns
  WorkerThread,  // from a new thread per outcome, as the native library does
  Manual,        // held until CompletePending()
};

struct VelmoraFakeLoadCall {
  VelmoraAdType type;
  std::shared_ptr<const VelmoraAdRequest> request;
  std::string handleId;  // "" when the load was refused before a handle was made
};

struct VelmoraFakeShowCall {
  VelmoraAdType type;
  std::string handleId;
  std::optional<VelmoraAdShowOptions> options;  // none when the bridge got a null pointer
};

/// Thread-safe: calls may come from any thread. Ownership: shared by the test and the layer.
class VELMORA_API VelmoraFakePlatformBridge final : public VelmoraPlatformBridgeBase {
 public:
  /// The one fake of the process, installed with VelmoraPlatformBridgeFactory::OverrideForTesting on the
  /// first call. Call it before the layer is first used (the layer keeps the first bridge it sees).
  static std::shared_ptr<VelmoraFakePlatformBridge> Install();

  /// Joins outstanding worker threads, forgets recorded calls and pending outcomes, restores defaults.
  void Reset();
  /// Waits for every worker thread started so far.
  void JoinWorkers();

  // ---- behaviour ----
  void SetReportMode(VelmoraFakeReportMode mode);
  /// The next Initialize succeeds with `result` (none: a null result). Default: Ok("fake_bridge").
  void SucceedInit(std::optional<VelmoraInitResult> result);
  /// The next Initialize fails with `error` (none: a null error).
  void FailInit(std::optional<VelmoraError> error);
  /// Loads fail with `error` from now on; none makes them succeed again (the default).
  void SetLoadFailure(std::optional<VelmoraError> error);
  /// The id the next load answers; "" makes it fail with "invalid_handle". Default: "fake-ad-<n>".
  void SetNextHandleId(std::string id);
  void SetShowResult(bool accepted);
  void SetAdValid(bool valid);
  void SetSdkVersion(std::optional<std::string> version);

  /// Delivers the held outcomes (Manual mode) in call order, from the calling thread or a worker thread.
  void CompletePending(bool fromWorkerThread = false);
  std::size_t PendingCount() const;

  // ---- recorded calls ----
  std::vector<VelmoraPlatformInitOptions> InitCalls() const;
  std::vector<VelmoraFakeLoadCall> LoadCalls() const;
  std::vector<VelmoraFakeShowCall> ShowCalls() const;
  std::vector<std::string> DestroyedHandles() const;
  int ValidityChecks() const;
  int PermissionRequests() const;
  int VersionRequests() const;

  // ---- native events ----
  /// The JSON text the native side sends for an event; `data` is raw JSON text of the details object.
  static std::string EventPayload(const std::string& handleId, const std::string& eventName,
                                  const std::optional<std::string>& dataJson = std::nullopt);
  /// Sends an event to the layer's receiver object through the engine's named messages (delivered on the
  /// main thread at the next frame). Any thread.
  static void SendEvent(const std::string& handleId, const std::string& eventName,
                        const std::optional<std::string>& dataJson = std::nullopt);
  /// A "reward" event with rewardVerify, rewardAmount and rewardName.
  static void SendRewardEvent(const std::string& handleId, bool verified, std::int32_t amount,
                              const std::string& rewardName = "");

  // ---- IVelmoraPlatformBridge ----
  void Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler onSuccess,
                  InitFailureHandler onFailure) override;
  void LoadAd(VelmoraAdType type, std::shared_ptr<const VelmoraAdRequest> request, LoadSuccessHandler onSuccess,
              VelmoraErrorCallback onFailure) override;
  bool ShowAd(VelmoraAdType type, const VelmoraPlatformAdHandlePtr& handle,
              const VelmoraAdShowOptions* options) override;
  void DestroyAd(const VelmoraPlatformAdHandlePtr& handle) override;
  bool IsAdValid(const VelmoraPlatformAdHandlePtr& handle) override;
  void RequestPermissionIfNeeded() override;
  std::optional<std::string> GetSdkVersion() override;

  ~VelmoraFakePlatformBridge() override;

 private:
  // Delivers (or holds) one outcome according to the report mode.
  void Report(std::function<void()> outcome);
  void StartWorker(std::function<void()> work);

  mutable std::mutex mutex_;
  VelmoraFakeReportMode mode_ = VelmoraFakeReportMode::Inline;
  bool initSucceeds_ = true;
  std::optional<VelmoraInitResult> initResult_ = VelmoraInitResult::Ok("fake_bridge");
  std::optional<VelmoraError> initError_;
  std::optional<VelmoraError> loadFailure_;
  std::optional<std::string> nextHandleId_;
  bool showResult_ = true;
  bool adValid_ = true;
  std::optional<std::string> sdkVersion_ = std::string("fake-1.0");
  int handleCounter_ = 0;
  std::vector<std::function<void()>> pending_;
  std::vector<std::thread> workers_;
  std::vector<VelmoraPlatformInitOptions> initCalls_;
  std::vector<VelmoraFakeLoadCall> loadCalls_;
  std::vector<VelmoraFakeShowCall> showCalls_;
  std::vector<std::string> destroyed_;
  int validityChecks_ = 0;
  int permissionRequests_ = 0;
  int versionRequests_ = 0;
};

}  // namespace velmora::testing
