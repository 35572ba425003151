// The consent card's state display.
#include "game/startup/privacy_popup.h"

namespace dreamweave {

const char* PrivacyPopup::StatusText(StartupState state) {
  switch (state) {
    case StartupState::AwaitingConsent: return "";
    case StartupState::Initialising: return "正在连接游戏平台…";
    case StartupState::CheckingCompliance: return "正在进行实名认证与防沉迷校验…";
    case StartupState::EnteringGame: return "校验通过，正在进入游戏…";
    case StartupState::Stuck: return "暂时无法进入游戏，请稍后点击重试";
    case StartupState::Quitting: return "正在退出游戏…";
  }
  return "";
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
    accept->gameObject()->SetActive(!stuck || !retryButton);
  }
  if (auto* retry = retryButton.get()) retry->gameObject()->SetActive(stuck);
  if (auto* line = status.get()) line->set_text(StatusText(state));
}

}  // namespace dreamweave
