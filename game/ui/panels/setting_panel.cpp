// The volume slider's link to the record and the sound sources.
#include "game/ui/panels/setting_panel.h"

#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "ombrix/ui/slider.h"

namespace dreamweave {

// Ties the slider to the saved volume: opening loads it, Update writes it back and applies it,
// closing saves. Loading comes before activation, or Update could overwrite the record with the
// slider's old value.
void SettingPanel::Open_OnClick() {
  if (slider && SaveManager::Inst()) slider->set_value(SaveManager::Inst()->saveData().musicVolume);
  gameObject()->SetActive(true);
}

void SettingPanel::Update() {
  auto* save = SaveManager::Inst();
  if (!slider || !save) return;
  save->saveData().musicVolume = slider->value();
  if (SoundManager::instance) SoundManager::instance->SetVolume();
}

void SettingPanel::Close_OnClick() {
  if (auto* save = SaveManager::Inst()) save->Save();
  gameObject()->SetActive(false);
}

}  // namespace dreamweave
