// What the simulated platform answers, chosen in one short text for the command line and settings
// files: an outcome, optionally with settings, comma-separated ("minor-in-time,playtime=60").
// Parsing is plain; Apply sets the simulated service (main thread).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gameplatform/simulated_service.h"

namespace gameplatform {

struct SimulatedPlatformSettings {
  SimulatedPlayer player = SimulatedPlayer::Adult;
  std::optional<std::int32_t> initFailure;     ///< initialisations fail with this code
  std::optional<std::int32_t> complianceCode;  ///< compliance answers exactly this code
  std::optional<double> latencySeconds;
  std::optional<double> playTimeSeconds;       ///< a minor's play time (minor-in-time)

  /// None with a message that lists the accepted values.
  static std::optional<SimulatedPlatformSettings> Parse(const std::string& text, std::string* error);
  /// The accepted values, a line each, for --help.
  static std::string Help();
  void Apply() const;
};

}  // namespace gameplatform
