// The fake bridge: recorded calls, scripted outcomes and the three ways of delivering them.
#include "velmora/testing/velmora_fake_platform_bridge.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ombrix/core/engine.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_error_codes.h"
#include "velmora/velmora_platform_bridge_factory.h"
#include "velmora_layer_access.h"

namespace velmora::testing {

// Plays the native side from a script: setters store values under mutex_, and each bridge call
// records itself and reads those values under the same lock. Initialize and LoadAd then wrap the
// answer in a closure that holds its own copies, so later script changes or a Reset cannot alter
// an outcome already built. The closure leaves through Report, or straight through
// DispatchToMainThread for a refused load, with mutex_ released, because the handlers it runs may
// call the fake again. Show, destroy and validity calls build no outcome and finish under the
// lock.
std::shared_ptr<VelmoraFakePlatformBridge> VelmoraFakePlatformBridge::Install() {
  // The static's initialiser runs once even when threads race to it. If it throws, the static
  // stays unset and the next call runs it again.
  static const std::shared_ptr<VelmoraFakePlatformBridge> fake = [] {
    auto made = std::make_shared<VelmoraFakePlatformBridge>();
    VelmoraPlatformBridgeFactory::OverrideForTesting(made);
    // The layer keeps the first bridge it sees: make it take this one now, and fail loudly when it had
    // already taken another, rather than letting tests drive the real platform.
    if (VelmoraLayerAccess::GetBridge() != made)
      throw std::logic_error("VelmoraFakePlatformBridge::Install() called after the advertising layer was first used");
    return made;
  }();
  return fake;
}

// Destroying a std::thread that is still joinable ends the process, so the workers are joined
// before workers_ goes.
VelmoraFakePlatformBridge::~VelmoraFakePlatformBridge() { JoinWorkers(); }

// Takes the threads out under the lock but joins them without it, since a worker may be running
// code that needs mutex_ and would then never finish. Workers started after the swap are left for
// the next call. Must not run on one of the workers, as a thread cannot join itself.
void VelmoraFakePlatformBridge::JoinWorkers() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

void VelmoraFakePlatformBridge::Reset() {
  // Comes before the lock because JoinWorkers takes mutex_ itself and the mutex is not recursive.
  // It also keeps earlier workers from running on into the state set below.
  JoinWorkers();
  std::lock_guard lock(mutex_);
  mode_ = VelmoraFakeReportMode::Inline;
  initSucceeds_ = true;
  initResult_ = VelmoraInitResult::Ok("fake_bridge");
  initError_.reset();
  loadFailure_.reset();
  nextHandleId_.reset();
  showResult_ = true;
  adValid_ = true;
  sdkVersion_ = "fake-1.0";
  // Ids start over, so the first unscripted load after a reset gets "fake-ad-1" again.
  handleCounter_ = 0;
  // Held outcomes are dropped without being run, so their success and failure handlers are not
  // called.
  pending_.clear();
  initCalls_.clear();
  loadCalls_.clear();
  showCalls_.clear();
  destroyed_.clear();
  validityChecks_ = permissionRequests_ = versionRequests_ = 0;
}

void VelmoraFakePlatformBridge::SetReportMode(VelmoraFakeReportMode mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
}

// Initialize does not use the script up: the result holds for later calls too, until SucceedInit,
// FailInit or Reset replaces it.
void VelmoraFakePlatformBridge::SucceedInit(std::optional<VelmoraInitResult> result) {
  std::lock_guard lock(mutex_);
  initSucceeds_ = true;
  initResult_ = std::move(result);
}

void VelmoraFakePlatformBridge::FailInit(std::optional<VelmoraError> error) {
  std::lock_guard lock(mutex_);
  initSucceeds_ = false;
  initError_ = std::move(error);
}

void VelmoraFakePlatformBridge::SetLoadFailure(std::optional<VelmoraError> error) {
  std::lock_guard lock(mutex_);
  loadFailure_ = std::move(error);
}

void VelmoraFakePlatformBridge::SetNextHandleId(std::string id) {
  std::lock_guard lock(mutex_);
  nextHandleId_ = std::move(id);
}

void VelmoraFakePlatformBridge::SetShowResult(bool accepted) {
  std::lock_guard lock(mutex_);
  showResult_ = accepted;
}

void VelmoraFakePlatformBridge::SetAdValid(bool valid) {
  std::lock_guard lock(mutex_);
  adValid_ = valid;
}

void VelmoraFakePlatformBridge::SetSdkVersion(std::optional<std::string> version) {
  std::lock_guard lock(mutex_);
  sdkVersion_ = std::move(version);
}

// The thread is stored under the lock so that JoinWorkers can find it. It only hands the work to
// DispatchToMainThread, so a finished join means the hand-over returned, not that the handler has
// run.
void VelmoraFakePlatformBridge::StartWorker(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  workers_.emplace_back([work = std::move(work)] { VelmoraAdSdk::DispatchToMainThread(work); });
}

// Reads the mode and, for Manual, queues the outcome under one lock, so a concurrent SetReportMode
// cannot fall between the two. The other modes go on unlocked: StartWorker locks mutex_ again, and
// an inline handler may call back into the fake.
void VelmoraFakePlatformBridge::Report(std::function<void()> outcome) {
  VelmoraFakeReportMode mode;
  {
    std::lock_guard lock(mutex_);
    mode = mode_;
    if (mode == VelmoraFakeReportMode::Manual) {
      pending_.push_back(std::move(outcome));
      return;
    }
  }
  if (mode == VelmoraFakeReportMode::WorkerThread) StartWorker(std::move(outcome));
  else VelmoraAdSdk::DispatchToMainThread(std::move(outcome));
}

void VelmoraFakePlatformBridge::CompletePending(bool fromWorkerThread) {
  std::vector<std::function<void()>> pending;
  {
    std::lock_guard lock(mutex_);
    // Works on a detached list, so an outcome that a handler adds during delivery waits in
    // pending_ for the next call instead of changing the vector being walked.
    pending.swap(pending_);
  }
  for (auto& outcome : pending) {
    // Each outcome gets a thread of its own, started in call order.
    if (fromWorkerThread) StartWorker(std::move(outcome));
    else VelmoraAdSdk::DispatchToMainThread(std::move(outcome));
  }
}

std::size_t VelmoraFakePlatformBridge::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void VelmoraFakePlatformBridge::Initialize(const VelmoraPlatformInitOptions* options, InitSuccessHandler onSuccess,
                                           InitFailureHandler onFailure) {
  std::function<void()> outcome;
  {
    std::lock_guard lock(mutex_);
    if (options) initCalls_.push_back(*options);
    // Null options fail whatever the script says and are not recorded, so InitCalls() does not
    // grow. The failure still goes through Report and obeys the report mode.
    if (!options) {
      outcome = [onFailure] {
        if (!onFailure) return;
        onFailure(VelmoraError(std::string(error_codes::kAndroidInvalidOptions), "Initialization options cannot be null"));
      };
    } else if (initSucceeds_) {
      outcome = [onSuccess, result = initResult_] {
        if (onSuccess) onSuccess(result);
      };
    } else {
      outcome = [onFailure, error = initError_] {
        if (onFailure) onFailure(error);
      };
    }
  }
  Report(std::move(outcome));
}

void VelmoraFakePlatformBridge::LoadAd(VelmoraAdType type, std::shared_ptr<const VelmoraAdRequest> request,
                                       LoadSuccessHandler onSuccess, VelmoraErrorCallback onFailure) {
  std::function<void()> outcome;
  bool synchronousFailure = false;
  {
    std::lock_guard lock(mutex_);
    // A scripted id serves one load, and the counter moves only when there is none: after
    // SetNextHandleId("x"), two loads on a fresh fake get "x" and then "fake-ad-1". A load with a
    // null request uses up an id as well.
    std::string id = nextHandleId_ ? *std::exchange(nextHandleId_, std::nullopt)
                                   : "fake-ad-" + std::to_string(++handleCounter_);
    // A load failed by SetLoadFailure is still recorded with its id, although its caller gets no
    // handle.
    loadCalls_.push_back({type, request, request ? id : std::string()});
    if (!request || id.empty()) {
      // When the request is null and the id is empty too, the null request decides the error.
      VelmoraError error = request ? VelmoraError(std::string(error_codes::kInvalidHandle), "Bridge returned null handle")
                                   : VelmoraError(std::string(error_codes::kInvalidRequest), "Request cannot be null");
      outcome = [onFailure, error] {
        if (onFailure) onFailure(error);
      };
      // Skips Report, so even in Manual mode this failure is not held and PendingCount() stays as
      // it was.
      synchronousFailure = true;
    } else if (loadFailure_) {
      outcome = [onFailure, error = *loadFailure_] {
        if (onFailure) onFailure(error);
      };
    } else {
      auto handle = VelmoraPlatformAdHandle::FromNative(id);
      outcome = [onSuccess, handle] {
        if (onSuccess) onSuccess(handle);
      };
    }
  }
  // A load refused before the native call reports at once, as the real bridge does.
  if (synchronousFailure) VelmoraAdSdk::DispatchToMainThread(std::move(outcome));
  else Report(std::move(outcome));
}

bool VelmoraFakePlatformBridge::ShowAd(VelmoraAdType type, const VelmoraPlatformAdHandlePtr& handle,
                                       const VelmoraAdShowOptions* options) {
  std::lock_guard lock(mutex_);
  VelmoraFakeShowCall call{type, handle ? handle->DebugId() : std::string(), std::nullopt};
  // Copies the options, because the caller's pointer need not outlive this call.
  if (options) call.options = *options;
  showCalls_.push_back(std::move(call));
  // A null handle is recorded with an empty id and refused even when SetShowResult(true) is in
  // force.
  return handle && showResult_;
}

void VelmoraFakePlatformBridge::DestroyAd(const VelmoraPlatformAdHandlePtr& handle) {
  std::lock_guard lock(mutex_);
  // Repeated destroys of one handle are kept as separate entries, so a test can detect a double
  // destroy; a null handle adds an empty string.
  destroyed_.push_back(handle ? handle->DebugId() : std::string());
}

bool VelmoraFakePlatformBridge::IsAdValid(const VelmoraPlatformAdHandlePtr& handle) {
  std::lock_guard lock(mutex_);
  // Counted before the handle is looked at, so checks on null handles count too.
  ++validityChecks_;
  return handle && !handle->DebugId().empty() && adValid_;
}

void VelmoraFakePlatformBridge::RequestPermissionIfNeeded() {
  std::lock_guard lock(mutex_);
  ++permissionRequests_;
}

std::optional<std::string> VelmoraFakePlatformBridge::GetSdkVersion() {
  std::lock_guard lock(mutex_);
  ++versionRequests_;
  return sdkVersion_;
}

// Like the other list getters, returns a copy made under the lock, so a test can walk it while
// other threads go on recording.
std::vector<VelmoraPlatformInitOptions> VelmoraFakePlatformBridge::InitCalls() const {
  std::lock_guard lock(mutex_);
  return initCalls_;
}
std::vector<VelmoraFakeLoadCall> VelmoraFakePlatformBridge::LoadCalls() const {
  std::lock_guard lock(mutex_);
  return loadCalls_;
}
std::vector<VelmoraFakeShowCall> VelmoraFakePlatformBridge::ShowCalls() const {
  std::lock_guard lock(mutex_);
  return showCalls_;
}
std::vector<std::string> VelmoraFakePlatformBridge::DestroyedHandles() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}
int VelmoraFakePlatformBridge::ValidityChecks() const {
  std::lock_guard lock(mutex_);
  return validityChecks_;
}
int VelmoraFakePlatformBridge::PermissionRequests() const {
  std::lock_guard lock(mutex_);
  return permissionRequests_;
}
int VelmoraFakePlatformBridge::VersionRequests() const {
  std::lock_guard lock(mutex_);
  return versionRequests_;
}

std::string VelmoraFakePlatformBridge::EventPayload(const std::string& handleId, const std::string& eventName,
                                                    const std::optional<std::string>& dataJson) {
  nlohmann::json payload{{"handle", handleId}, {"eventName", eventName}, {"adType", "fake"}};
  std::string text = payload.dump();
  // The dumped object ends in "}", so inserting at size - 1 lands just inside it:
  // {..."handle":"h1"} with data {"a":1} becomes {..."handle":"h1","data":{"a":1}}. The data is
  // not parsed, so malformed text reaches the receiver unchanged.
  if (dataJson) text.insert(text.size() - 1, ",\"data\":" + *dataJson);
  return text;
}

void VelmoraFakePlatformBridge::SendEvent(const std::string& handleId, const std::string& eventName,
                                          const std::optional<std::string>& dataJson) {
  ombrix::Engine::SendMessage("VelmoraAdEventReceiver", "OnNativeEvent", EventPayload(handleId, eventName, dataJson));
}

void VelmoraFakePlatformBridge::SendRewardEvent(const std::string& handleId, bool verified, std::int32_t amount,
                                                const std::string& rewardName) {
  nlohmann::json data{{"rewardVerify", verified}, {"rewardAmount", amount}, {"rewardName", rewardName}};
  SendEvent(handleId, "reward", data.dump());
}

}  // namespace velmora::testing
