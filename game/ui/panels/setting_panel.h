// The settings panel: one volume slider (0..1), applied to the music and hit sound while it moves and
// written to the save file when the panel closes. Main thread. Relies on SaveManager and SoundManager.
#pragma once
#include "ombrix/core/component.h"

namespace ombrix {
class Slider;
}

namespace dreamweave {

class SettingPanel : public ombrix::Component {
 public:
  ombrix::Slider* slider = nullptr;

  void Open_OnClick();
  void Close_OnClick();

 protected:
  // While the panel is open: the record's volume follows the slider, and so do both sources.
  void Update() override;
};

}  // namespace dreamweave
