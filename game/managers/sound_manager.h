// Owner of the game's two audio sources: the background music at the save's musicVolume and the hit
// sound at the player's sound-effect volume, both silent while muted (those two kept in the settings
// file, PlayerSettings). A scene component; it does not own the sources the scene builder sets.
// Main thread. Relies on SaveManager, PlayerSettings, ombrix Application and AudioSource.
#pragma once
#include <filesystem>

#include "game/data/player_settings.h"
#include "ombrix/core/component.h"

namespace ombrix {
class AudioSource;
}

namespace dreamweave {

class SoundManager : public ombrix::Component {
 public:
  // The registered instance (the last one whose Init ran), or null.
  static inline SoundManager* instance = nullptr;

  ombrix::AudioSource* audioBGM = nullptr;   // looping music, started by enabling it
  ombrix::AudioSource* audioBoom = nullptr;  // the hit

  // The live sound-effect volume and mute; SetVolume applies them, SaveSettings writes them.
  PlayerSettings settings;

  // Reads the settings file (none yet: the hit starts at the music's volume), applies both volumes,
  // enables the music source and registers.
  void Init();
  // The music takes the record's musicVolume and the hit the sound-effect volume; both 0 while muted.
  void SetVolume();
  // Writes the sound-effect volume and mute to the settings file (logged when it cannot).
  void SaveSettings() const;
  // The settings file: the data folder joined with PlayerSettings::FILE_NAME.
  static std::filesystem::path SettingsPath();
  // The hit sound from its start.
  void PlayBoom();

 protected:
  void OnDestroy() override;
};

}  // namespace dreamweave
