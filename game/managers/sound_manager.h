// Owner of the game's two audio sources, the background music and the hit sound, both at the saved
// music volume. A scene component whose sources the scene builder sets. Main thread.
// Relies on SaveManager and ombrix AudioSource.
#pragma once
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

  // Applies the saved volume to both sources, enables the music source and registers.
  void Init();
  // Both sources take the record's musicVolume.
  void SetVolume();
  // The hit sound from its start.
  void PlayBoom();

 protected:
  void OnDestroy() override;
};

}  // namespace dreamweave
