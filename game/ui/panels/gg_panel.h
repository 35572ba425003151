// The gift code panel: a one-time code that adds 20 % to the experience of every kill. The accepted code
// is the deployment's (DeploymentSettings::GiftCode), compared after trimming and upper-casing the
// input. Messages go to the log and, when the scene gives a toast, briefly on screen. Main thread.
// Relies on SaveManager and the UI's input field.
#pragma once
#include <functional>
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"

namespace ombrix {
class InputField;
}

namespace dreamweave {

class GGPanel : public ombrix::Component {
 public:
  static constexpr std::int32_t GIFT_EXP_PERCENT = 20;

  ombrix::InputField* inputField = nullptr;
  ombrix::GameObject* btn = nullptr;     // the submit button
  ombrix::GameObject* hasObj = nullptr;  // the notice shown once the code has been redeemed
  // Shows a message on screen for a moment; null: the log only.
  std::function<void(const std::string&)> toast;

  // The accepted code (the deployment's setting).
  const std::string& RightCode() const;

  void Open_OnClick();
  void Close_OnClick();
  void OnCloseClick();
  void OnSubmitClick();

 private:
  void ClearInput();
  void ShowToast(const std::string& msg);
  void ApplyRedeemedState(bool used);
};

}  // namespace dreamweave
