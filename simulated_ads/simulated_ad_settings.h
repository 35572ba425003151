// What the simulated advertising library answers, chosen in one short text for the command line and
// settings files: comma-separated settings ("fill=none,latency=0.2,length=5,verified=no,fail=1001").
// Parsing is plain; Apply sets the library through SimulatedAdLibrary (needs its JVM).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velmora/velmora_export.h"

namespace velmora::simulated {

struct VELMORA_API SimulatedAdSettings {
  std::optional<bool> fillAll;          ///< every slot fills (true) or none does (false)
  std::vector<std::int64_t> noFill;     ///< these slots never fill
  std::optional<std::string> failCode;  ///< loads fail with this code ...
  std::vector<std::int64_t> failSlots;  ///< ... in these slots (empty: in every slot)
  std::optional<double> latencySeconds;
  std::optional<double> lengthSeconds;
  std::optional<bool> verified;
  std::optional<bool> skip;
  std::optional<bool> click;
  std::optional<bool> closeFirst;   ///< order=close-first: the close is reported before the reward
  std::optional<bool> reportClose;  ///< close=never: the close is never reported
  std::optional<double> invalidAfterSeconds;      ///< a shown advert reports itself invalid this far in
  std::optional<double> rewardAfterCloseSeconds;  ///< the close-first reward this long after the close

  /// None with a message that lists the accepted settings.
  static std::optional<SimulatedAdSettings> Parse(const std::string& text, std::string* error);
  /// The accepted settings, a line each, for --help.
  static std::string Help();
  /// Sets the library; what is not given keeps its value. A Java failure surfaces as JavaException.
  void Apply() const;
};

}  // namespace velmora::simulated
