// Volume and playback of the music and hit sources.
#include "game/managers/sound_manager.h"

#include "game/managers/save_manager.h"
#include "ombrix/audio/audio_source.h"

namespace dreamweave {

// Puts the saved volume on both audio sources before the music source is enabled, so the music
// never starts at another level, then publishes the component as the shared instance.
void SoundManager::Init() {
  SetVolume();
  if (audioBGM) audioBGM->set_enabled(true);
  instance = this;
}

void SoundManager::SetVolume() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  const float volume = save->saveData().musicVolume;
  if (audioBGM) audioBGM->set_volume(volume);
  if (audioBoom) audioBoom->set_volume(volume);
}

void SoundManager::PlayBoom() {
  if (audioBoom) audioBoom->Play();
}

void SoundManager::OnDestroy() {
  // A later Init may have registered another manager, which this one's end must leave in place.
  if (instance == this) instance = nullptr;
}

}  // namespace dreamweave
