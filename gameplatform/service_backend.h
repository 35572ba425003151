// Inside the SDK stand-in: how its client side hands requests to the simulated service and gets the
// answers back on the main thread. Not part of the SDK's API.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "gameplatform/platform_options.h"

namespace gameplatform::backend {

struct Answer {
  std::int32_t code = 0;  // 0: success of an initialisation
  std::string message;
};
using AnswerHandler = std::function<void(const Answer&)>;

// Queue a request. The service answers after its latency on the game clock; the handler then runs on
// the main thread through the engine's main-thread context. False (nothing queued) without an engine.
bool SubmitInit(const CoreOptions& core, const ModuleOptionsList& modules, AnswerHandler handler);
bool SubmitComplianceStart(const std::string& userId, bool moduleReady, AnswerHandler handler);

// Forgets the client side's state (SimulatedService::Reset).
void ResetClient();

}  // namespace gameplatform::backend
