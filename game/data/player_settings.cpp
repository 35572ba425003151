// Reading and writing the player's settings file as a small JSON object.
#include "game/data/player_settings.h"

#include <algorithm>
#include <cmath>

#include "game/data/atomic_file.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {

// Loads and saves the settings as JSON and picks the screen's language at start-up. Reading begins
// with the defaults and overwrites each field only when its value passes its own check, so one bad
// value does not cost the others. ApplyStartupLanguage reads the settings only when the command
// line names no language.
PlayerSettings ReadPlayerSettings(const std::filesystem::path& file) {
  PlayerSettings settings;
  // Read as every file of the program is: a regular file of at most 1 MiB, never a pipe that blocks.
  const auto text = ombrix::ReadFileText(file);
  if (!text) return settings;
  const auto json = ombrix::ParseJson(*text);
  if (!json || !json->is_object()) return settings;
  // A volume of 1.7 becomes 1, while one that is not finite is ignored and the default stays.
  if (auto it = json->find("effectsVolume"); it != json->end())
    if (auto volume = ombrix::AsFloat(*it); volume && std::isfinite(*volume))
      settings.effectsVolume = std::clamp(*volume, 0.0f, 1.0f);
  if (auto it = json->find("muted"); it != json->end())
    if (auto muted = ombrix::AsBool(*it)) settings.muted = *muted;
  if (auto it = json->find("language"); it != json->end())
    if (auto language = ombrix::AsString(*it); language && ombrix::StringTable::IsLanguageCode(*language))
      settings.language = *language;
  return settings;
}

bool WritePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings, std::string* error) {
  nlohmann::json json = {{"effectsVolume", settings.effectsVolume}, {"muted", settings.muted}};
  // With no language chosen the key is left out, which reads back as empty.
  if (!settings.language.empty()) json["language"] = settings.language;
  // The false skips the syncs of file and folder; the rename still swaps old for new in one step.
  return WriteFileAtomically(file, json.dump(2), false, error);
}

bool ApplyStartupLanguage(const std::string& option, const std::filesystem::path& settingsFile, std::string* error) {
  if (!option.empty()) {
    std::string why;
    if (ombrix::StringTable::SetLanguage(option, &why)) return true;
    std::string known;
    // Joins the known codes with "|"; if there are none, the message gives SetLanguage's reason
    // instead.
    for (const auto& code : ombrix::StringTable::Languages()) known += (known.empty() ? "" : "|") + code;
    if (error) *error = "--language " + option + ": no such language (" + (known.empty() ? why : known) + ")";
    return false;
  }
  const std::string chosen = ReadPlayerSettings(settingsFile).language;
  std::string why;
  // Unlike a bad command-line option, a stored language that cannot be set only logs a warning,
  // and the start goes on.
  if (!chosen.empty() && !ombrix::StringTable::SetLanguage(chosen, &why))
    ombrix::Log::Warning("设置文件中的语言无法使用（" + why + "），使用默认语言");
  return true;
}

}  // namespace dreamweave
