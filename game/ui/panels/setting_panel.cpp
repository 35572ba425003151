// The settings panel's sliders, value texts and mute, linked to the record, the settings and the sources.
#include "game/ui/panels/setting_panel.h"

#include <cmath>

#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "game/ui/ui_kit.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/slider.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

// Keeps the two sliders, the save record and SoundManager's settings in step. Open_OnClick loads
// the stored volumes into the sliders; while the panel is open, Update copies them back every
// frame, so the sliders then decide the values. Refresh rewrites the texts from the sliders and
// the mute flag, and Close_OnClick has both stores saved.
std::string SettingPanel::PercentText(float volume) {
  const float clamped = std::isnan(volume) ? 0.0f : std::fmin(std::fmax(volume, 0.0f), 1.0f);
  // Rounds after clamping: 0.996 gives 99.6 and so "100%", and 1.7 is first cut to 1 and also
  // gives "100%". NaN was turned into 0 above, as lround has no defined result for it.
  return std::to_string(static_cast<int>(std::lround(clamped * 100))) + "%";
}

void SettingPanel::Awake() {
  // The callback holds this object's pointer, so OnDestroy has to stop the listener before the
  // panel goes away.
  language_ = ombrix::LanguageListener([this] {
    Refresh();
    ShowChosenLanguage();
  });
}

void SettingPanel::OnDestroy() { language_.Stop(); }

void SettingPanel::ChooseLanguage(const std::string& code) {
  std::string error;
  // A refused code leaves here, with the stored choice, the texts and the lit button as they were.
  if (!ombrix::StringTable::SetLanguage(code, &error)) {
    ombrix::Log::Warning("设置：无法切换语言（" + error + "）");
    return;
  }
  ombrix::Log::Info("设置：语言切换为 " + code);
  if (SoundManager::instance) {
    SoundManager::instance->settings.language = code;
    SoundManager::instance->SaveSettings();
  }
  Refresh();
  ShowChosenLanguage();
}

void SettingPanel::Open_OnClick() {
  // The sliders must be loaded before the panel is activated: Update copies them into the record,
  // and a stale slider would overwrite the stored volume.
  if (slider && SaveManager::Inst()) slider->set_value(SaveManager::Inst()->saveData().musicVolume);
  if (effectsSlider && SoundManager::instance) effectsSlider->set_value(SoundManager::instance->settings.effectsVolume);
  gameObject()->SetActive(true);
  Refresh();
  ShowChosenLanguage();
}

void SettingPanel::ToggleMute() {
  if (!SoundManager::instance) return;
  // Flips the flag alone, so both volumes survive a mute; SetVolume then applies the change.
  SoundManager::instance->settings.muted = !SoundManager::instance->settings.muted;
  SoundManager::instance->SetVolume();
  Refresh();
}

void SettingPanel::Update() {
  auto* save = SaveManager::Inst();
  // Changes the record in memory; Close_OnClick asks for the write to file.
  if (slider && save) save->saveData().musicVolume = slider->value();
  if (effectsSlider && SoundManager::instance) SoundManager::instance->settings.effectsVolume = effectsSlider->value();
  if (SoundManager::instance) SoundManager::instance->SetVolume();
  Refresh();
}

void SettingPanel::Refresh() {
  if (musicValue && slider) musicValue->set_text(PercentText(slider->value()));
  if (effectsValue && effectsSlider) effectsValue->set_text(PercentText(effectsSlider->value()));
  const bool muted = SoundManager::instance && SoundManager::instance->settings.muted;
  if (muteCaption) muteCaption->set_text(ombrix::StringTable::Get(muted ? "settings.muted" : "settings.mute"));
}

void SettingPanel::ShowChosenLanguage() {
  for (const auto& [code, button] : languageButtons)
    if (button) ui_kit::SetButtonColor(button, code == ombrix::StringTable::Language() ? ui_kit::kAccent : ui_kit::kMuted);
}

void SettingPanel::Close_OnClick() {
  if (auto* save = SaveManager::Inst()) save->Save();
  if (SoundManager::instance) SoundManager::instance->SaveSettings();
  gameObject()->SetActive(false);
}

}  // namespace dreamweave
