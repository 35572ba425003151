// The platform's own dialogs, drawn over the app by the SDK stand-in as the platform's SDK draws them:
// the identity-verification prompt, the minor's play-time notices and the age-rating refusal. The app is
// told the outcome only once the player has answered the dialog, so a refusal never closes the app
// without a word. Relies on the ombrix UI layer and the engine's main-thread context.
#pragma once
#include <functional>

namespace gameplatform {

enum class PlatformDialogKind {
  IdentityVerification,  ///< the prompt a player closes (VERIFICATION_CLOSED)
  OutsidePlayHours,      ///< a minor outside the allowed hours (OUTSIDE_PLAY_HOURS)
  PlayTimeUsedUp,        ///< a minor's play time is spent (PLAY_TIME_USED_UP)
  BelowAgeRating,        ///< younger than the game's age rating (BELOW_AGE_RATING)
};

/// Main thread only; needs a running engine.
class PlatformDialog {
 public:
  /// The one control of each dialog, by name for automation scripts ("click PlatformDialogButton").
  static constexpr const char* BUTTON = "PlatformDialogButton";
  /// The dialog's root object while one shows.
  static constexpr const char* ROOT = "GamePlatformDialog";

  PlatformDialog() = delete;

  /// Shows the dialog over everything; once the player presses its button it goes and onAnswered
  /// runs at the start of the next frame. A dialog already showing is replaced (its answer dropped).
  static void Show(PlatformDialogKind kind, std::function<void()> onAnswered);
};

}  // namespace gameplatform
