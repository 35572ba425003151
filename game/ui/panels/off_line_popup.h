// The offline reward popup's content: how long the player was away (and the cap when it was longer),
// the experience waiting from that time and what the doubling advert would give, in the player's
// language. A scene component on the popup's object (the offline manager's offlinePanel), which the
// manager shows and hides. Main thread. Relies on OffLineManager and ombrix StringTable.
#pragma once
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Button;
class Text;
}

namespace dreamweave {

class OffLinePopup : public ombrix::Component {
 public:
  ombrix::Text* txtAwayTime = nullptr;
  ombrix::Text* txtAwayNote = nullptr;  // what earns while away, or that the cap was reached
  ombrix::Text* txtOfflineExp = nullptr;
  ombrix::Text* txtDoubleExp = nullptr;
  // Not pressable while an advert is on screen: the doubling advert's reward is still due then.
  std::vector<ombrix::Button*> claimButtons;
  // The doubling advert's control (one of claimButtons): its caption says so while the advert's reward
  // is being confirmed.
  ombrix::Button* btnDouble = nullptr;
  static constexpr const char* DOUBLE_CAPTION = "offline.double_button";  // a key of the language tables

  // The texts and the claims' state as the manager and the advert on screen have them now.
  void ShowTexts();

 protected:
  // Rewrites the texts after each change of language.
  void Awake() override;
  // While shown: the amounts follow the manager's pending experience, the claims the advert on screen.
  void Update() override;
  void OnDestroy() override;

 private:
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave
