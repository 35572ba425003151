// GameStartup: the start scene's gate. Privacy consent starts the game platform's SDK; its success starts
// the minor-protection compliance check; a pass opens the scene "Game", the refusals quit the app, and
// other failures leave the player in the start scene, from where a retry runs the failed step again.
// Relies on the gameplatform SDK and ombrix scenes.
#pragma once
#include <cstdint>
#include <string>

#include "gameplatform/platform_sdk.h"
#include "ombrix/core/component.h"

namespace dreamweave {

// Where the start scene stands, for its screen.
enum class StartupState { AwaitingConsent, Initialising, CheckingCompliance, Stuck, EnteringGame, Quitting };

class GameStartup : public ombrix::Component, public gameplatform::IInitListener {
 public:
  static constexpr const char* GAME_SCENE = "Game";
  static constexpr const char* DEFAULT_USER_ID = "device_default";

  std::string clientId;     // set in the scene, from the deployment settings
  std::string clientToken;  // secret: never logged or shown

  void OnPrivacyAccept();
  void OnPrivacyDeny();
  // Stuck only: the platform's initialisation again when it failed, else the compliance check again.
  void OnRetry();
  void OnInitSuccess() override;
  void OnInitFail(std::int32_t errorCode, const std::string& errorMsg) override;

  StartupState state() const { return _state; }

 protected:
  void OnDestroy() override;

 private:
  void StartPlatform();
  void StartCompliance();
  void OnComplianceCallback(std::int32_t code, const std::string& msg);

  bool _hasInitSdk = false;
  StartupState _state = StartupState::AwaitingConsent;
};

}  // namespace dreamweave
