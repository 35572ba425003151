// The dream weave screen: a confirmation popup whose confirm button is enabled from use level 50, and
// the weave itself, which resets the run to a new record's values and pays dream coins that grow with
// the level used; a completed weave is announced on the toast. Main thread. Relies on SaveManager,
// ConfigManager, UIManager and the player's combat component (whose own copy of the health follows the
// reset).
#pragma once
#include <cstdint>
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Button;
class Text;
}  // namespace ombrix

namespace dreamweave {

class DreamWeavePanel : public ombrix::Component {
 public:
  static constexpr std::int32_t MIN_WEAVE_LEVEL = 50;
  static constexpr std::int32_t MAX_USE_LEVEL = 100;

  ombrix::GameObject* dreamWeaveConfirmPopup = nullptr;
  ombrix::GameObject* secondPanel = nullptr;  // the screen closed after a completed weave
  ombrix::Button* btn = nullptr;              // the popup's confirm button
  ombrix::Text* txtLevel = nullptr;           // optional: the use level on the screen
  ombrix::Text* txtReward = nullptr;          // optional: the popup's coins for that level, or why none

  std::int32_t GetDreamWeaveUseLevel() const;
  void OnClickDreamWeaveBtn();
  void OnConfirmDreamWeave();
  void OnCancelDreamWeave();
  std::int32_t DoDreamWeave();
  // Why no weave can be done now, for the player ("" when it can).
  std::string WhyNotWeave() const;
  // Writes the use level and the reward from the record, in the current language (also after a change
  // of language).
  void RefreshTexts();

  // Coins for a use level: (used − 50) × 3.8 + 10 in single precision, to the nearest whole number with
  // ties to even.
  static std::int32_t CoinsForLevel(std::int32_t used);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave
