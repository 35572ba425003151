// The option sets handed to the platform SDK's initialisation: the core set (who the game is at the
// platform, where it runs, whether the SDK logs) and one set per additional module.
// Plain values; no dependencies.
#pragma once
#include <string>
#include <variant>
#include <vector>

namespace gameplatform {

/// Where the platform's accounts live. The first value is mainland China.
enum class Region { MainlandChina = 0, Global = 1 };

/// The core module's options.
struct CoreOptions {
  std::string clientId;     ///< the game's id at the platform (a deployment setting)
  std::string clientToken;  ///< its secret: never logged or shown
  Region region = Region::MainlandChina;
  bool enableLog = false;   ///< the SDK writes its own "[GamePlatform]" lines to the engine log
};

/// The minor-protection compliance module's options.
struct ComplianceOptions {
  bool showSwitchAccount = true;  ///< the verification dialog offers switching account
  bool useAgeRange = false;       ///< the platform answers age ranges rather than exact ages
};

/// One additional module's option set; passing a module's set is what enables the module.
using ModuleOptions = std::variant<ComplianceOptions>;
using ModuleOptionsList = std::vector<ModuleOptions>;

}  // namespace gameplatform
