// A short message shown on screen for a moment (the gift code's notices): the face appears with the
// text (without emoji, which the game's face lacks) and hides again after `seconds` of game time; a
// new message restarts the time. Sits on an always-active holder object whose child is the face.
// Main thread.
#pragma once
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/routine.h"

namespace ombrix {
class Text;
}

namespace dreamweave {

class ToastLabel : public ombrix::Component {
 public:
  ombrix::Text* label = nullptr;
  ombrix::GameObject* face = nullptr;  // shown with the message and hidden after it (holds the label)
  float seconds = 2.0f;

  void Show(const std::string& message);

 private:
  ombrix::Routine HideLater();
  ombrix::RoutineHandle _timer;
};

}  // namespace dreamweave
