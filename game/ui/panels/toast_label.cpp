// Showing, stacking and expiring the toast's messages.
#include "game/ui/panels/toast_label.h"

#include <algorithm>

#include "ombrix/core/time.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
// The game's face has no emoji: characters beyond the basic plane (four-byte UTF-8) stay in the log.
std::string ToastLabel::WithoutEmoji(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length != 4) out.append(text, i, length);
    i += length;
  }
  return out;
}

namespace {

constexpr float kLineHeight = 1.4f;  // of the font size
constexpr float kPadding = 40;       // above and below the lines, canvas units

}  // namespace

void ToastLabel::Awake() { current_ = this; }

void ToastLabel::OnDestroy() {
  if (current_ == this) current_ = nullptr;
}

void ToastLabel::Post(const std::string& message) {
  if (current_) current_->Show(message);
}

void ToastLabel::Show(const std::string& message) {
  std::string text = WithoutEmoji(message);
  if (!label || text.empty()) return;
  if (!_entries.empty() && _entries.back().text == text) {
    _entries.back().left = seconds;
  } else {
    _entries.push_back({std::move(text), seconds});
    if (_entries.size() > std::max<std::size_t>(maxMessages, 1)) _entries.erase(_entries.begin());
  }
  Refresh();
}

std::vector<std::string> ToastLabel::messages() const {
  std::vector<std::string> out;
  for (const Entry& entry : _entries) out.push_back(entry.text);
  return out;
}

void ToastLabel::Update() {
  if (_entries.empty()) return;
  const float dt = ombrix::Time::deltaTime();
  for (Entry& entry : _entries) entry.left -= dt;
  const auto expired = std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.left <= 0; });
  if (expired == _entries.end()) return;
  _entries.erase(expired, _entries.end());
  Refresh();
}

// The label shows the messages one under the other; the face grows to hold them.
void ToastLabel::Refresh() {
  std::string text;
  std::size_t lines = 0;
  for (const Entry& entry : _entries) {
    if (!text.empty()) text += '\n';
    text += entry.text;
    lines += 1 + static_cast<std::size_t>(std::count(entry.text.begin(), entry.text.end(), '\n'));
  }
  if (label) label->set_text(text);
  if (!face) return;
  face->SetActive(!_entries.empty());
  if (auto* rect = face->GetComponent<ombrix::RectTransform>(); rect && label) {
    const float height = static_cast<float>(lines) * static_cast<float>(label->fontSize()) * kLineHeight + kPadding;
    rect->set_sizeDelta({rect->sizeDelta().x, height});
    if (auto* textRect = label->GetComponent<ombrix::RectTransform>())
      textRect->set_sizeDelta({textRect->sizeDelta().x, height - kPadding / 2});
  }
}

}  // namespace dreamweave
