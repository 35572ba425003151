// The consent card's state display.
#include "game/startup/privacy_popup.h"

#include "ombrix/core/string_table.h"

namespace dreamweave {

// Returns a reference, so the empty text is a static that outlives the call. The switch has no
// default: a value outside the enum leaves key null and also gives the empty text.
const std::string& PrivacyPopup::StatusText(StartupState state) {
  static const std::string none;
  const char* key = nullptr;
  switch (state) {
    case StartupState::AwaitingConsent: return none;
    case StartupState::Initialising: key = "start.status_connecting"; break;
    case StartupState::CheckingCompliance: key = "start.status_checking"; break;
    case StartupState::EnteringGame: key = "start.status_entering"; break;
    case StartupState::Stuck: key = "start.status_stuck"; break;
    case StartupState::Quitting: key = "start.status_quitting"; break;
  }
  return key ? ombrix::StringTable::Get(key) : none;
}

void PrivacyPopup::OnClickAccept() {
  if (auto* gate = startup.get()) gate->OnPrivacyAccept();
  Show();
}

void PrivacyPopup::OnClickDeny() {
  if (auto* gate = startup.get()) gate->OnPrivacyDeny();
  Show();
}

void PrivacyPopup::OnClickRetry() {
  if (auto* gate = startup.get()) gate->OnRetry();
  Show();
}

// Runs from Start, from each Update and after each click, so it returns early while the state is
// the one already displayed. _shown forces the first pass: _shownState begins as AwaitingConsent,
// the gate's own first state, and without the flag the retry button would not be hidden at the
// start.
void PrivacyPopup::Show() {
  GameStartup* gate = startup.get();
  if (!gate) return;
  const StartupState state = gate->state();
  if (_shown && state == _shownState) return;
  _shown = true;
  _shownState = state;
  const bool stuck = state == StartupState::Stuck;
  if (auto* accept = acceptButton.get()) {
    accept->set_interactable(state == StartupState::AwaitingConsent);
    // Without a retry button to take its place, the accept button stays visible, though disabled,
    // while stuck.
    accept->gameObject()->SetActive(!stuck || !retryButton);
  }
  if (auto* retry = retryButton.get()) retry->gameObject()->SetActive(stuck);
  if (auto* line = status.get()) line->set_text(StatusText(state));
}

}  // namespace dreamweave
