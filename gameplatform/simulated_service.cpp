// The simulated platform service: a queue of answers due on its own clock, which a hidden per-frame
// object advances by the game's frame time; due answers go to the main-thread context, so they reach
// the SDK's callbacks at the start of the next frame. Relies on the engine's objects and main context.
#include "gameplatform/simulated_service.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "gameplatform/compliance.h"
#include "gameplatform/platform_dialog.h"
#include "gameplatform/platform_sdk.h"
#include "gameplatform/service_backend.h"
#include "ombrix/core/component.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/time.h"

namespace gameplatform {
namespace {

using backend::Answer;
using backend::AnswerHandler;

// Advances the service by the game's frame time. Lives on a hidden object that survives scene loads.
class ServiceClock final : public ombrix::Component {
 protected:
  void Update() override;
};

struct Pending {
  double due;
  Answer answer;
  AnswerHandler handler;
};

struct Service {
  double now = 0;
  double latency = SimulatedService::DEFAULT_LATENCY_SECONDS;
  double minorPlayTime = SimulatedService::DEFAULT_MINOR_PLAY_TIME_SECONDS;
  std::optional<Answer> forcedInit;
  SimulatedPlayer player = SimulatedPlayer::Adult;
  std::optional<Answer> forcedCompliance;
  int initCount = 0;
  int complianceCount = 0;
  std::optional<CoreOptions> lastCore;
  ModuleOptionsList lastModules;
  std::optional<std::string> lastUserId;
  std::vector<Pending> pending;  // in the order queued; equal due times keep that order
  ombrix::Ref<ServiceClock> clock;
};

Service& State() {
  static Service service;
  return service;
}

bool HasBlank(const std::string& text) {
  return text.find_first_of(" \t\r\n\v\f") != std::string::npos;
}

Answer InitAnswer(const CoreOptions& core) {
  Service& service = State();
  if (service.forcedInit) return *service.forcedInit;
  if (core.clientId.empty() || core.clientToken.empty() || HasBlank(core.clientId) || HasBlank(core.clientToken))
    return {InitErrorCode::INVALID_PARAMETER, "invalid parameter: clientId or clientToken is empty or has blanks"};
  return {0, "success"};
}

Answer PlayerAnswer(SimulatedPlayer player) {
  switch (player) {
    case SimulatedPlayer::Adult:
    case SimulatedPlayer::MinorWithinPlayTime: return {ComplianceCode::PASSED, "compliance passed"};
    case SimulatedPlayer::MinorOutsidePlayHours:
      return {ComplianceCode::OUTSIDE_PLAY_HOURS, "minors may play only in the allowed hours"};
    case SimulatedPlayer::MinorPlayTimeUsedUp:
      return {ComplianceCode::PLAY_TIME_USED_UP, "minor's play time for today is used up"};
    case SimulatedPlayer::BelowAgeRating: return {ComplianceCode::BELOW_AGE_RATING, "below the game's age rating"};
    case SimulatedPlayer::ClosesVerification:
      return {ComplianceCode::VERIFICATION_CLOSED, "identity verification closed by the player"};
    case SimulatedPlayer::Unreachable: break;
  }
  return {ComplianceCode::REQUEST_FAILED, "compliance request failed"};
}

// The engine's objects exist only while one runs; the clock object is made on first need per engine.
bool EnsureClock() {
  Service& service = State();
  if (service.clock) return true;
  if (!ombrix::Engine::Current()) return false;
  auto* object = ombrix::GameObject::Create("GamePlatformService");
  object->set_hideFlags(ombrix::HideFlags::HideAndDontSave);
  ombrix::DontDestroyOnLoad(object);
  service.clock = object->AddComponent<ServiceClock>();
  return true;
}

bool Queue(double delay, Answer answer, AnswerHandler handler) {
  if (!EnsureClock()) return false;
  Service& service = State();
  service.pending.push_back({service.now + delay, std::move(answer), std::move(handler)});
  return true;
}

void Advance(double seconds) {
  Service& service = State();
  service.now += seconds;
  auto* engine = ombrix::Engine::Current();
  std::vector<Pending> due;
  auto late = std::stable_partition(service.pending.begin(), service.pending.end(),
                                    [&](const Pending& p) { return p.due > service.now; });
  std::move(late, service.pending.end(), std::back_inserter(due));
  service.pending.erase(late, service.pending.end());
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  if (!engine) return;
  for (Pending& p : due)
    engine->mainContext().Post([answer = std::move(p.answer), handler = std::move(p.handler)] { handler(answer); });
}

void ServiceClock::Update() { Advance(ombrix::Time::deltaTime()); }

// The refusals the platform explains in a dialog of its own before the app hears of them.
std::optional<PlatformDialogKind> DialogFor(std::int32_t code) {
  switch (code) {
    case ComplianceCode::VERIFICATION_CLOSED: return PlatformDialogKind::IdentityVerification;
    case ComplianceCode::OUTSIDE_PLAY_HOURS: return PlatformDialogKind::OutsidePlayHours;
    case ComplianceCode::PLAY_TIME_USED_UP: return PlatformDialogKind::PlayTimeUsedUp;
    case ComplianceCode::BELOW_AGE_RATING: return PlatformDialogKind::BelowAgeRating;
    default: return std::nullopt;
  }
}

// A player's refusal reaches the app once the player has answered the platform's dialog about it.
AnswerHandler ThroughDialog(std::int32_t code, AnswerHandler handler) {
  auto kind = DialogFor(code);
  if (!kind) return handler;
  return [kind = *kind, handler](const Answer& answer) {
    PlatformDialog::Show(kind, [handler, answer] { handler(answer); });
  };
}

}  // namespace

bool backend::SubmitInit(const CoreOptions& core, const ModuleOptionsList& modules, AnswerHandler handler) {
  Service& service = State();
  if (!Queue(service.latency, InitAnswer(core), std::move(handler))) return false;
  ++service.initCount;
  service.lastCore = core;
  service.lastModules = modules;
  return true;
}

bool backend::SubmitComplianceStart(const std::string& userId, bool moduleReady, AnswerHandler handler) {
  Service& service = State();
  // A forced result is the raw answer with no player behind it, so no dialog comes before it.
  const bool fromPlayer = moduleReady && !service.forcedCompliance;
  Answer answer = !moduleReady ? Answer{ComplianceCode::REQUEST_FAILED, "compliance module not initialised"}
                  : service.forcedCompliance ? *service.forcedCompliance
                                             : PlayerAnswer(service.player);
  if (!Queue(service.latency, answer, fromPlayer ? ThroughDialog(answer.code, handler) : handler)) return false;
  ++service.complianceCount;
  service.lastUserId = userId;
  // A minor who passed is stopped once the day's play time is spent, without a new request.
  if (fromPlayer && service.player == SimulatedPlayer::MinorWithinPlayTime)
    Queue(service.latency + service.minorPlayTime, PlayerAnswer(SimulatedPlayer::MinorPlayTimeUsedUp),
          ThroughDialog(ComplianceCode::PLAY_TIME_USED_UP, handler));
  return true;
}

void SimulatedService::Reset() {
  ombrix::Ref<ServiceClock> clock = State().clock;
  State() = Service{};
  State().clock = clock;
  backend::ResetClient();
}

void SimulatedService::SetLatencySeconds(double seconds) { State().latency = std::max(0.0, seconds); }
void SimulatedService::FailInit(std::int32_t code, std::string message) {
  State().forcedInit = Answer{code, std::move(message)};
}
void SimulatedService::ValidateInit() { State().forcedInit.reset(); }
void SimulatedService::SetPlayer(SimulatedPlayer player) {
  State().player = player;
  State().forcedCompliance.reset();
}
void SimulatedService::SetComplianceResult(std::int32_t code, std::string message) {
  State().forcedCompliance = Answer{code, std::move(message)};
}
void SimulatedService::SetMinorPlayTimeSeconds(double seconds) { State().minorPlayTime = std::max(0.0, seconds); }

int SimulatedService::InitCount() { return State().initCount; }
int SimulatedService::ComplianceStartCount() { return State().complianceCount; }
std::optional<CoreOptions> SimulatedService::LastCoreOptions() { return State().lastCore; }
ModuleOptionsList SimulatedService::LastModuleOptions() { return State().lastModules; }
std::optional<std::string> SimulatedService::LastUserId() { return State().lastUserId; }
std::size_t SimulatedService::PendingAnswerCount() { return State().pending.size(); }

}  // namespace gameplatform
