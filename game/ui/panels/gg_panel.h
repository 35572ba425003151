// The gift code panel: a one-time code that adds 20 % to the experience of every kill. The accepted code
// is the deployment's (DeploymentSettings::GiftCode), compared after trimming and upper-casing the
// input. Each message goes to the log and into the panel's reason line under the field, where the player
// is looking. Main thread. The panel does not own its scene objects. Relies on SaveManager and the UI's
// input field and text.
#pragma once
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class InputField;
class Text;
}

namespace dreamweave {

class GGPanel : public ombrix::Component {
 public:
  static constexpr std::int32_t GIFT_EXP_PERCENT = 20;

  ombrix::InputField* inputField = nullptr;
  ombrix::GameObject* btn = nullptr;     // the submit button
  ombrix::GameObject* hasObj = nullptr;  // the notice shown once the code has been redeemed
  // The line under the field that says why the last submit did what it did; null: the log only.
  ombrix::Text* txtReason = nullptr;

  // The accepted code (the deployment's setting).
  const std::string& RightCode() const;

  void Open_OnClick();
  void Close_OnClick();
  void OnCloseClick();
  void OnSubmitClick();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ClearInput();
  // Logs the message of a table key in the default language and shows it in the player's.
  void ShowToast(const std::string& key);
  void ShowReason();
  void ApplyRedeemedState(bool used);

  std::string _reasonKey;  // the reason line's message, written again in a new language
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave
