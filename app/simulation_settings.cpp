// Command line over settings file, per service; both parsed before anything starts, so a bad value
// stops the program at once with exit status 2.
#include "app/simulation_settings.h"

#include <algorithm>
#include <filesystem>

#include "simulated_ads/simulated_ad_library.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/log_quote.h"
#include "ombrix/core/resources.h"

namespace dreamweave {
namespace {

namespace fs = std::filesystem;

bool HasControlByte(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Fills the texts not given on the command line from the file. False with error set.
bool ReadFile(const fs::path& path, bool mustExist, SimulationSettings& out, std::string* error) {
  std::error_code ec;
  if (!mustExist && !fs::exists(path, ec)) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return false;
  };
  std::string why;
  auto text = ombrix::ReadFileText(path, ombrix::kMaxTextFileBytes, &why);
  if (!text) return fail("cannot read the settings file: " + why);
  auto json = ombrix::ParseJson(*text, &why);
  if (!json || !json->is_object())
    return fail("not a JSON object (" + (why.empty() ? "wrong kind" : ombrix::QuoteForLog(why)) +
                R"(): {"ads": "fill=none", "platform": "below-age"})");
  for (const auto& [key, value] : json->items()) {
    // Keys and values come from the file: quoted, so that an escaped NUL cannot cut the message and an
    // escaped terminal sequence cannot reach the terminal.
    auto string = ombrix::AsString(value);
    if ((key != "ads" && key != "platform") || !string)
      return fail("'" + ombrix::QuoteForLog(key) +
                  R"(' is not one of the settings "ads" and "platform", each a text as after --ads and --platform)");
    if (HasControlByte(*string))
      return fail("'" + key + "' holds a control character ('" + ombrix::QuoteForLog(*string) + "')");
    std::string& slot = key == "ads" ? out.adsText : out.platformText;
    if (slot.empty()) slot = *string;
  }
  return true;
}

}  // namespace

std::optional<SimulationSettings> SimulationSettings::Resolve(const ombrix::HostOptions& options,
                                                              const std::string& dataDir, std::string* error) {
  SimulationSettings settings;
  settings.adsText = options.AppOption("--ads");
  settings.platformText = options.AppOption("--platform");
  const std::string settingsFile = options.AppOption("--settings");
  const bool named = !settingsFile.empty();
  const fs::path file = named ? fs::path(settingsFile) : fs::path(dataDir) / FILE_NAME;
  if (!ReadFile(file, named, settings, error)) return std::nullopt;
  // A bad text from the file names the file, so the player knows where to mend it.
  auto refuse = [&](const std::string& given) -> std::optional<SimulationSettings> {
    if (error && given.empty()) *error = file.string() + ": " + *error;
    return std::nullopt;
  };
  if (!settings.adsText.empty()) {
    auto ads = velmora::simulated::SimulatedAdSettings::Parse(settings.adsText, error);
    if (!ads) return refuse(options.AppOption("--ads"));
    settings.ads = *ads;
  }
  if (!settings.platformText.empty()) {
    auto platform = gameplatform::SimulatedPlatformSettings::Parse(settings.platformText, error);
    if (!platform) return refuse(options.AppOption("--platform"));
    settings.platform = *platform;
  }
  return settings;
}

const std::vector<ombrix::AppOptionSpec>& SimulationSettings::Options() {
  static const std::vector<ombrix::AppOptionSpec> options = {
      {"--ads", "SPEC", "what the simulated advertising library answers (see Simulated services)"},
      {"--platform", "SPEC", "what the simulated game platform answers (see Simulated services)"},
      {"--settings", "FILE", "simulated services from a JSON file (default simulation.json in the data folder)"},
  };
  return options;
}

void SimulationSettings::InstallAtStartup() const {
  // The advertising library's settings apply where its JVM starts, maybe before the log file is open;
  // both choices are logged once the engine starts.
  velmora::simulated::SimulatedAdLibrary::InstallAtStartup([ads = ads] { ads.Apply(); });
  ombrix::StartupHooks::Register(ombrix::StartupPhase::BeforeSceneLoad, "dreamweave.simulated_platform",
                                 [platform = platform, adsText = adsText, platformText = platformText] {
                                   if (!adsText.empty()) ombrix::Log::Info("Simulated advertising library: " + adsText);
                                   platform.Apply();
                                   if (!platformText.empty())
                                     ombrix::Log::Info("Simulated game platform: " + platformText);
                                 });
}

ombrix::HelpSection SimulationSettings::Help() {
  auto indent = [](const std::string& lines) {
    std::string out;
    std::size_t at = 0;
    while (at < lines.size()) {
      std::size_t end = lines.find('\n', at);
      out += "    " + lines.substr(at, end - at) + "\n";
      at = end == std::string::npos ? lines.size() : end + 1;
    }
    return out;
  };
  return {"Simulated services",
          "  --ads SETTING,SETTING...\n" + indent(velmora::simulated::SimulatedAdSettings::Help()) +
              "  --platform OUTCOME[,SETTING...]\n" + indent(gameplatform::SimulatedPlatformSettings::Help()) +
              "  The same texts in a settings file for the window: --settings FILE, else simulation.json in the data\n"
              "  folder when there is one: {\"ads\": \"fill=none\", \"platform\": \"below-age\"}. The command line wins.\n"};
}

}  // namespace dreamweave
