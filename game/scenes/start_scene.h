// The start scene "Start", built in code: the title screen with the privacy consent card on it, and the
// GameStartup gate with the platform's client id and token from the deployment settings.
// Relies on ombrix SceneManager and the UI layer.
#pragma once

namespace dreamweave {

inline constexpr const char* kStartSceneName = "Start";
// Names of the consent card's controls (automation clicks them by name).
inline constexpr const char* kPrivacyAcceptButton = "PrivacyAcceptButton";
inline constexpr const char* kPrivacyDenyButton = "PrivacyDenyButton";
inline constexpr const char* kUserAgreementLink = "UserAgreementLink";  // each opens its agreement's panel
inline constexpr const char* kPrivacyPolicyLink = "PrivacyPolicyLink";
inline constexpr const char* kStartupRetryButton = "StartupRetryButton";  // shown when the start-up is stuck
// Deployment settings keys of the platform account.
inline constexpr const char* kPlatformClientIdKey = "platformClientId";
inline constexpr const char* kPlatformClientTokenKey = "platformClientToken";

// Registers the builder under "Start". Call once before the engine starts.
void RegisterStartScene();
// Builds the scene's objects into the current engine (the registered builder).
void BuildStartScene();

}  // namespace dreamweave
