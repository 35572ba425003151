// The player's own settings that are not game progress: the sound effects' volume, the mute and the
// language of the screen, kept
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
  std::string language;     // the language code chosen in the settings ("en"); empty: none chosen
};

// The file's settings; a missing, unreadable or partial file gives the defaults for what it lacks,
// volumes are taken into 0..1 and a language that is no short code reads as none.
PlayerSettings ReadPlayerSettings(const std::filesystem::path& file);
// Replaces the file atomically. False, with the reason in error, when it cannot be written.
bool WritePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings, std::string* error);

// The screen's language for a start: the one named on the command line (option, may be empty), else the one
// chosen in the settings file when it still has a table, else the default. Set on ombrix::StringTable. False,
// with a message, when the command line names a language that has no table.
bool ApplyStartupLanguage(const std::string& option, const std::filesystem::path& settingsFile, std::string* error);

}  // namespace dreamweave
