// The settings panel: the music volume (the save's musicVolume) and the sound-effect volume, each a
// 0..1 slider with its value shown as a percentage, and a mute that silences both while keeping them.
// Applied while they change; the music volume is written to the save file and the others to the
// settings file when the panel closes. Main thread; the panel does not own its scene objects.
// Relies on SaveManager and SoundManager.
#pragma once
#include <string>

#include "ombrix/core/component.h"

namespace ombrix {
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

  void Open_OnClick();
  void Close_OnClick();
  // Mutes or unmutes music and sound effects at once.
  void ToggleMute();

  // A 0..1 volume as the panel shows it: "0%" to "100%", to the nearest whole percent.
  static std::string PercentText(float volume);

 protected:
  // While the panel is open: the volumes follow the sliders, both sources follow, and so do the texts.
  void Update() override;

 private:
  void Refresh();
};

}  // namespace dreamweave
