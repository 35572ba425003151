// PrivacyPopup: the start scene's consent card follows GameStartup's state: the accept button stays
// usable only until it is pressed (accepting again would do nothing), the decline button always quits,
// a status line under them says what is happening, and a start-up that is stuck puts a retry button
// where the accept button was. Main thread.
#pragma once
#include <string>

#include "game/startup/game_startup.h"
#include "ombrix/core/component.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

class PrivacyPopup : public ombrix::Component {
 public:
  // Set by the scene.
  ombrix::Ref<GameStartup> startup;
  ombrix::Ref<ombrix::Button> acceptButton;
  ombrix::Ref<ombrix::Button> retryButton;
  ombrix::Ref<ombrix::Text> status;

  // The card's buttons: hand the choice to the gate and show its new state at once, so that a second
  // tap in the same frame finds the accept button already off.
  void OnClickAccept();
  void OnClickDeny();
  void OnClickRetry();

  // The status line's text in each state, in the player's language.
  static const std::string& StatusText(StartupState state);

 protected:
  void Start() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
  bool _shown = false;
  StartupState _shownState = StartupState::AwaitingConsent;
};

}  // namespace dreamweave
