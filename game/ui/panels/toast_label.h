// Short messages shown on screen for a moment (level ups, weave and offline results, refusals, the gift
// code's notices): the face appears with the newest few messages, each staying `seconds` of game time
// after it was last shown, and hides when none is left. Emoji are left out (the game's face lacks
// them). Sits on an always-active holder object whose child is the face; the scene's one toast is
// reachable through Current(), so any manager can post a message without a reference. Main thread.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"

namespace ombrix {
class Text;
}

namespace dreamweave {

class ToastLabel : public ombrix::Component {
 public:
  ombrix::Text* label = nullptr;
  ombrix::GameObject* face = nullptr;  // shown with the messages and hidden after them (holds the label)
  float seconds = 2.0f;
  std::size_t maxMessages = 3;  // older ones give way, so a burst of results never fills the screen

  // Adds a message below the others; the same text as the newest one only restarts its time, and an
  // empty one is ignored.
  void Show(const std::string& message);
  // The messages on screen, oldest first.
  std::vector<std::string> messages() const;

  // The scene's toast (the last one made), or null.
  static ToastLabel* Current() { return current_; }
  // Shows a message on the scene's toast; nothing when there is none (tests without a screen).
  static void Post(const std::string& message);
  // A message as the game's face can draw it: characters beyond the basic plane (emoji) left out.
  static std::string WithoutEmoji(const std::string& text);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::string text;
    float left;
  };
  void Refresh();

  std::vector<Entry> _entries;
  static inline ToastLabel* current_ = nullptr;
};

}  // namespace dreamweave
