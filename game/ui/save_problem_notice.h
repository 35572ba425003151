// The notice that stays on screen while progress cannot be saved (a full disk, a folder that cannot be
// written): shown at the first failed save, hidden when a save succeeds again, which the toast then
// says. Its text is compared every frame, so a change of language relabels it too. Main thread.
// Relies on SaveManager and ToastLabel.
#pragma once
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"

namespace ombrix {
class Text;
}

namespace dreamweave {

class SaveProblemNotice : public ombrix::Component {
 public:
  static constexpr const char* kRecovered = "save.recovered";  // the toast's key in the language tables

  ombrix::GameObject* face = nullptr;  // shown while saves fail (holds the label)
  ombrix::Text* label = nullptr;

 protected:
  void Update() override;

 private:
  std::string _shown;
};

}  // namespace dreamweave
