// The simulated platform service behind the SDK stand-in: it answers initialisation and compliance
// requests after a latency on the game clock, as a real account service would, with outcomes set
// through this control API (tests, the desktop program). Relies on the engine's frame time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gameplatform/platform_options.h"

namespace gameplatform {

/// Who the simulated service finds behind the user identifier at the compliance check.
enum class SimulatedPlayer {
  Adult,                 ///< PASSED
  MinorWithinPlayTime,   ///< PASSED, then PLAY_TIME_USED_UP once the minor's play time has run out
  MinorOutsidePlayHours, ///< OUTSIDE_PLAY_HOURS
  MinorPlayTimeUsedUp,   ///< PLAY_TIME_USED_UP
  BelowAgeRating,        ///< BELOW_AGE_RATING
  ClosesVerification,    ///< VERIFICATION_CLOSED
  Unreachable,           ///< REQUEST_FAILED
};

/// Main thread only. Defaults: every initialisation with a well-formed client id and token succeeds,
/// the player is an adult, answers take DEFAULT_LATENCY_SECONDS of game time.
class SimulatedService {
 public:
  static constexpr double DEFAULT_LATENCY_SECONDS = 0.4;
  static constexpr double DEFAULT_MINOR_PLAY_TIME_SECONDS = 3600;

  SimulatedService() = delete;

  /// Back to the defaults, as in a fresh process: forgets pending answers, what was recorded, and the
  /// SDK's own state (listeners, compliance callback, initialised flag).
  static void Reset();

  static void SetLatencySeconds(double seconds);
  /// Initialisations fail with this code and message, whatever the options.
  static void FailInit(std::int32_t code, std::string message);
  /// Initialisations succeed when the client id and token are well formed (the default).
  static void ValidateInit();
  /// The player found at compliance checks (clears SetComplianceResult).
  static void SetPlayer(SimulatedPlayer player);
  /// Compliance checks answer exactly this code and message (codes the SDK does not list, too).
  static void SetComplianceResult(std::int32_t code, std::string message);
  /// Game seconds a MinorWithinPlayTime player may play after passing.
  static void SetMinorPlayTimeSeconds(double seconds);

  /// What the service received.
  static int InitCount();
  static int ComplianceStartCount();
  static std::optional<CoreOptions> LastCoreOptions();
  static ModuleOptionsList LastModuleOptions();
  static std::optional<std::string> LastUserId();
  /// Answers not yet sent.
  static std::size_t PendingAnswerCount();
};

}  // namespace gameplatform
