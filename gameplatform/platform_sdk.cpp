// The SDK's client side: listeners, the initialised state, the compliance callback, and its own log
// lines (which name no client id, token or user id). Answers come from the simulated service.
#include "gameplatform/platform_sdk.h"

#include <algorithm>
#include <vector>

#include "gameplatform/compliance.h"
#include "gameplatform/service_backend.h"
#include "ombrix/core/log.h"

namespace gameplatform {
namespace {

// Keeps the client's whole state in one object and passes requests to the service backend, whose
// answers come back through DeliverInit and DeliverCompliance. Init records the log switch, notes
// whether compliance was asked for and submits; the answer then sets the flags and tells the
// listeners. A compliance check carries the resulting enabled flag with it, and its answer goes to
// the one registered callback. Listeners are held as raw pointers and not owned, so each must be
// removed before it is destroyed.
struct Client {
  std::vector<IInitListener*> listeners;
  bool initializing = false;
  bool initialized = false;
  bool complianceEnabled = false;
  bool logEnabled = false;
  Compliance::Callback complianceCallback;
};

// Created on first use, so it is ready however early the first call comes.
Client& State() {
  static Client client;
  return client;
}

// Silent until an Init has enabled logging. The warnings and errors below go to the engine log
// directly, so they appear regardless of the switch.
void SdkLog(const std::string& line) {
  if (State().logEnabled) ombrix::Log::Info("[GamePlatform] " + line);
}

// The presence of the option set is what counts; the values inside it are not looked at.
bool HasCompliance(const ModuleOptionsList& modules) {
  return std::any_of(modules.begin(), modules.end(),
                     [](const ModuleOptions& m) { return std::holds_alternative<ComplianceOptions>(m); });
}

bool IsListening(IInitListener* listener) {
  const auto& list = State().listeners;
  return std::find(list.begin(), list.end(), listener) != list.end();
}

// The flags are settled before any listener is told, so a listener can query the state, start a
// compliance check or, after a failure, call Init again from inside its callback. A failed answer
// also clears an earlier success.
void DeliverInit(const backend::Answer& answer, bool complianceRequested) {
  Client& client = State();
  client.initializing = false;
  client.initialized = answer.code == 0;
  client.complianceEnabled = client.initialized && complianceRequested;
  SdkLog(client.initialized ? "init succeeded" : "init failed code=" + std::to_string(answer.code));
  // A listener may remove itself or others while being told: tell only those still registered.
  const std::vector<IInitListener*> snapshot = client.listeners;
  // Listeners added during this loop are not in the snapshot and miss this answer. Iterating the
  // live list instead would break as soon as a listener changed it.
  for (IInitListener* listener : snapshot) {
    if (!IsListening(listener)) continue;
    if (client.initialized) listener->OnInitSuccess();
    else listener->OnInitFail(answer.code, answer.message);
  }
}

void DeliverCompliance(const backend::Answer& answer) {
  SdkLog("compliance result code=" + std::to_string(answer.code));
  // A copy: the callback may replace itself.
  if (Compliance::Callback callback = State().complianceCallback) callback(answer.code, answer.message);
}

const char* RegionName(Region region) { return region == Region::MainlandChina ? "mainland_china" : "global"; }

}  // namespace

// Null and repeated registrations are dropped, so a listener is told once per answer.
void PlatformSdk::AddInitListener(IInitListener* listener) {
  if (listener && !IsListening(listener)) State().listeners.push_back(listener);
}

void PlatformSdk::RemoveInitListener(IInitListener* listener) {
  auto& list = State().listeners;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void PlatformSdk::Init(const CoreOptions& core, const ModuleOptionsList& modules) {
  Client& client = State();
  if (client.initializing) {
    ombrix::Log::Warning("[GamePlatform] init already under way; this call is ignored");
    return;
  }
  // Set before the first SdkLog below, so that this call's own start line follows its switch.
  client.logEnabled = core.enableLog;
  const bool compliance = HasCompliance(modules);
  SdkLog(std::string("init started region=") + RegionName(core.region) +
         (compliance ? " modules=compliance" : " modules=none"));
  // The flag takes SubmitInit's result, so a refused submission leaves Init free to be called
  // again. The answer has to arrive after SubmitInit returns: DeliverInit clears the flag, and an
  // answer given inside the call would have it set again here.
  client.initializing =
      backend::SubmitInit(core, modules, [compliance](const backend::Answer& a) { DeliverInit(a, compliance); });
  if (!client.initializing) ombrix::Log::Error("[GamePlatform] init needs a running engine; nothing started");
}

bool PlatformSdk::IsInitialized() { return State().initialized; }
bool PlatformSdk::IsInitializing() { return State().initializing; }

void Compliance::SetCallback(Callback callback) { State().complianceCallback = std::move(callback); }

void Compliance::Start(const std::string& userId) {
  SdkLog("compliance check started");
  // The request is sent even when compliance is not enabled; the flag goes along and the backend
  // decides the answer.
  if (!backend::SubmitComplianceStart(userId, State().complianceEnabled, DeliverCompliance))
    ombrix::Log::Error("[GamePlatform] compliance check needs a running engine; nothing started");
}

// Forgets the listeners, the callback and the log switch as well as the flags, so everything must
// be registered again afterwards.
void backend::ResetClient() { State() = Client{}; }

}  // namespace gameplatform
