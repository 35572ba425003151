// Reading and writing the player's settings file as a small JSON object.
#include "game/data/player_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/data/atomic_file.h"
#include "ombrix/core/json_safe.h"

namespace dreamweave {

PlayerSettings ReadPlayerSettings(const std::filesystem::path& file) {
  PlayerSettings settings;
  std::ifstream in(file, std::ios::binary);
  if (!in) return settings;
  std::ostringstream text;
  text << in.rdbuf();
  const auto json = ombrix::ParseJson(text.str());
  if (!json || !json->is_object()) return settings;
  if (auto it = json->find("effectsVolume"); it != json->end())
    if (auto volume = ombrix::AsFloat(*it); volume && std::isfinite(*volume))
      settings.effectsVolume = std::clamp(*volume, 0.0f, 1.0f);
  if (auto it = json->find("muted"); it != json->end())
    if (auto muted = ombrix::AsBool(*it)) settings.muted = *muted;
  return settings;
}

bool WritePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings, std::string* error) {
  const nlohmann::json json = {{"effectsVolume", settings.effectsVolume}, {"muted", settings.muted}};
  return WriteFileAtomically(file, json.dump(2), false, error);
}

}  // namespace dreamweave
