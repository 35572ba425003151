// Showing and hiding the toast.
#include "game/ui/panels/toast_label.h"

#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

// The game's face has no emoji: characters beyond the basic plane (four-byte UTF-8) stay in the log.
std::string WithoutEmoji(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length != 4) out.append(text, i, length);
    i += length;
  }
  return out;
}

}  // namespace

void ToastLabel::Show(const std::string& message) {
  if (!label) return;
  label->set_text(WithoutEmoji(message));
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
