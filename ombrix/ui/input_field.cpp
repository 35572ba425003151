// Input field text, focus and keyboard entry.
#include "ombrix/ui/input_field.h"

#include <cmath>

#include "ombrix/core/time.h"
#include "ombrix/core/utf8.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// The phase comes from the shared clock, not from the moment of focus: lit for the first 0.53 of
// each 1.06, dark for the rest.
constexpr double kBlinkPeriod = 1.06;

// Steps over whole characters, so the cut never splits one: "éa" with limit 1 keeps the two bytes
// of "é". A limit of zero or less keeps everything.
std::string LimitCharacters(const std::string& s, int limit) {
  if (limit <= 0) return s;
  std::size_t i = 0;
  for (int count = 0; i < s.size() && count < limit; ++count)
    i += Utf8CharacterLength(std::string_view(s).substr(i));
  return s.substr(0, std::min(i, s.size()));
}

void PopCharacter(std::string& s) { s.resize(s.size() - LastUtf8CharacterLength(s)); }

}  // namespace

void InputField::Set(std::string value, bool notify) {
  value = LimitCharacters(value, characterLimit);
  // Compared after limiting, so typing "d" into a full "abc" with limit 3 ends here and notifies
  // nobody.
  if (value == text_) return;
  text_ = std::move(value);
  UpdateLabel();
  // Comes last, so listeners find the label already updated.
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::set_text(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::set_textComponent(Text* t) {
  text_component_ = t;
  UpdateLabel();
}
void InputField::set_placeholder(Graphic* g) {
  placeholder_ = g;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (auto* t = text_component_.get()) t->set_text(text_);
  if (auto* p = placeholder_.get()) p->set_enabled(text_.empty());
}

bool InputField::caretVisible() const {
  return focused_ && std::fmod(Time::timeAsDouble(), kBlinkPeriod) < kBlinkPeriod / 2;
}

void InputField::Update() {
  Selectable::Update();
  bool lit = caretVisible();
  // Marks a change only when the blink flips, not on every frame.
  if (lit != caret_lit_) {
    caret_lit_ = lit;
    UiChanges::MarkVisual();
  }
}

// Needs no focus and leaves it as it is; onEndEdit fires even when the text stays the same.
bool InputField::TypeText(const std::string& value) {
  if (!IsInteractable()) return false;
  set_text(value);
  onEndEdit.Invoke(text_);
  return true;
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  if (IsInteractable()) focused_ = true;
  UiChanges::MarkVisual();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  // A field that was selected while not interactable never got focus, so it reports no end of
  // edit.
  bool was = focused_;
  focused_ = false;
  UiChanges::MarkVisual();
  if (was) onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  std::string filtered;
  // Filtering by byte is enough, as UTF-8 never uses these values inside a longer character.
  for (char c : utf8)
    if (c != '\n' && c != '\r') filtered += c;
  set_text(text_ + filtered);
}

void InputField::OnKey(EventSystem::Key key) {
  if (!focused_) return;
  if (key == EventSystem::Key::Backspace) {
    std::string shorter = text_;
    PopCharacter(shorter);
    set_text(shorter);
  } else if (auto* system = EventSystem::current()) {
    // Deselecting calls back into OnDeselect, which drops the focus and fires onEndEdit.
    system->SetSelectedGameObject(nullptr);  // Return and Escape end the edit
  }
}

}  // namespace ombrix
