// Showing and hiding the toast.
#include "game/ui/panels/toast_label.h"

#include "ombrix/ui/text.h"

namespace dreamweave {

void ToastLabel::Show(const std::string& message) {
  if (!label) return;
  label->set_text(message);
  if (face) face->SetActive(true);
  if (_timer) StopRoutine(_timer);
  _timer = StartRoutine(HideLater());
}

ombrix::Routine ToastLabel::HideLater() {
  co_await ombrix::WaitForSeconds{seconds};
  if (face) face->SetActive(false);
  _timer = {};
}

}  // namespace dreamweave
