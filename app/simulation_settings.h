// What the simulated advertising library and the simulated game platform answer in this run: from
// --ads and --platform, else from a settings file (--settings FILE, or simulation.json in the data
// folder when there is one) that holds the same texts: {"ads": "fill=none", "platform": "below-age"}.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameplatform/simulated_platform_settings.h"
#include "simulated_ads/simulated_ad_settings.h"
#include "ombrix/host/host_options.h"

namespace dreamweave {

struct SimulationSettings {
  std::string adsText, platformText;  // as given; empty: the simulations' defaults
  velmora::simulated::SimulatedAdSettings ads;
  gameplatform::SimulatedPlatformSettings platform;

  static constexpr const char* FILE_NAME = "simulation.json";

  // None with a message naming the file or option and listing the accepted values.
  static std::optional<SimulationSettings> Resolve(const ombrix::HostOptions& options, const std::string& dataDir,
                                                   std::string* error);
  // Sets both simulations once the engine starts (the advertising library needs its JVM by then),
  // with a log line naming each choice.
  void InstallAtStartup() const;
  // The program's options that choose them: --ads, --platform, --settings.
  static const std::vector<ombrix::AppOptionSpec>& Options();
  // The help section listing both texts' values.
  static ombrix::HelpSection Help();
};

}  // namespace dreamweave
