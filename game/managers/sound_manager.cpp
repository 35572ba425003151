// Volume and playback of the music and hit sources.
#include "game/managers/sound_manager.h"

#include "game/managers/save_manager.h"
#include "ombrix/audio/audio_source.h"
#include "ombrix/core/application.h"
#include "ombrix/core/log.h"

namespace dreamweave {

std::filesystem::path SoundManager::SettingsPath() {
  return std::filesystem::path(ombrix::Application::persistentDataPath()) / PlayerSettings::FILE_NAME;
}

void SoundManager::Init() {
  // Before there was a settings file the hit followed the music's volume: a player who turned it down
  // keeps a quiet hit.
  const bool firstRun = !std::filesystem::exists(SettingsPath());
  settings = ReadPlayerSettings(SettingsPath());
  if (firstRun && SaveManager::Inst()) settings.effectsVolume = SaveManager::Inst()->saveData().musicVolume;
  SetVolume();
  if (audioBGM) audioBGM->set_enabled(true);
  instance = this;
}

void SoundManager::SetVolume() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  const float music = settings.muted ? 0.0f : save->saveData().musicVolume;
  if (audioBGM) audioBGM->set_volume(music);
  if (audioBoom) audioBoom->set_volume(settings.muted ? 0.0f : settings.effectsVolume);
}

void SoundManager::SaveSettings() const {
  std::string error;
  if (!WritePlayerSettings(SettingsPath(), settings, &error)) ombrix::Log::Warning("设置文件写入失败：" + error);
}

void SoundManager::PlayBoom() {
  if (audioBoom) audioBoom->Play();
}

void SoundManager::OnDestroy() {
  // A later Init may have registered another manager, which this one's end must leave in place.
  if (instance == this) instance = nullptr;
}

}  // namespace dreamweave
