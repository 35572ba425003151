// The settings panel: the music volume (the save's musicVolume) and the sound-effect volume, each a
// 0..1 slider with its value shown as a percentage, a mute that silences both while keeping them, and
// the language of the screen. Applied while they change; the music volume is written to the save file
// and the others to the settings file when the panel closes, the language at once. Main thread; the panel does not own its scene objects.
// Relies on SaveManager and SoundManager.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Button;
class Slider;
class Text;
}  // namespace ombrix

namespace dreamweave {

class SettingPanel : public ombrix::Component {
 public:
  ombrix::Slider* slider = nullptr;          // the music
  ombrix::Slider* effectsSlider = nullptr;   // the hit sound; optional
  ombrix::Text* musicValue = nullptr;        // "70%"; optional
  ombrix::Text* effectsValue = nullptr;      // optional
  ombrix::Text* muteCaption = nullptr;       // the mute control's caption; optional
  // One button per language (its code), each captioned with the language's own name; optional.
  std::vector<std::pair<std::string, ombrix::Button*>> languageButtons;

  void Open_OnClick();
  void Close_OnClick();
  // Mutes or unmutes music and sound effects at once.
  void ToggleMute();
  // Shows the screen in another language from now on and keeps the choice for the next start.
  void ChooseLanguage(const std::string& code);

  // A 0..1 volume as the panel shows it: "0%" to "100%", to the nearest whole percent.
  static std::string PercentText(float volume);

 protected:
  // While the panel is open: the volumes follow the sliders, both sources follow, and so do the texts.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void ShowChosenLanguage();  // the chosen language's button lit, the others muted
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave
