// The player's own settings that are not game progress: the sound effects' volume and the mute, kept
// in "Settings.json" in the app's data folder beside (never inside) the save file. Plain functions on
// values; any thread, one caller per file at a time. Relies on ombrix's JSON reader and AtomicFile.
#pragma once
#include <filesystem>
#include <string>

namespace dreamweave {

struct PlayerSettings {
  static constexpr const char* FILE_NAME = "Settings.json";
  float effectsVolume = 1;  // 0 to 1, the hit sound's
  bool muted = false;       // silences music and sound effects, keeping both volumes
};

// The file's settings; a missing, unreadable or partial file gives the defaults for what it lacks, and
// volumes are taken into 0..1.
PlayerSettings ReadPlayerSettings(const std::filesystem::path& file);
// Replaces the file atomically. False, with the reason in error, when it cannot be written.
bool WritePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings, std::string* error);

}  // namespace dreamweave
