// Selectable states and their tint; button and toggle clicks.
#include "ombrix/ui/selectable.h"

#include <algorithm>

#include "ombrix/core/time.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// Turns pointer, selection and enabling events into a state, and the state into a tint on the
// target graphic. The event methods set flags and call ApplyState, which asks currentState for the
// state and either sets the tint at once or starts a fade that Update carries on. running_ decides
// between the two: it is off until the first Update and again after OnDisable, so a control
// appears in its right colour without fading. Button and Toggle add clicks through Press.
Color Scaled(Color c, float m) { return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)}; }

}  // namespace

void Selectable::Awake() {
  if (!target_) target_ = GetComponent<Graphic>();
}
void Selectable::OnEnable() { ApplyState(); }
void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  running_ = false;
  ApplyState();
}

void Selectable::set_interactable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // A press held while the control is switched off would otherwise show as Pressed when it comes
  // back on.
  if (!on) pressed_ = false;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::set_targetGraphic(Graphic* g) {
  target_ = g;
  ApplyState();
}
void Selectable::set_colors(const ColorBlock& c) {
  colors_ = c;
  ApplyState();
}

Selectable::State Selectable::currentState() const {
  // The order of these tests is the priority: a selected control that is held down shows Pressed.
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (selected_) return State::Selected;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState() {
  Graphic* target = target_.get();
  if (!target) return;
  Color c = colors_.normalColor;
  switch (currentState()) {
    case State::Normal: c = colors_.normalColor; break;
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Selected: c = colors_.selectedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
  }
  Color tint = Scaled(c, colors_.colorMultiplier);
  if (!running_ || colors_.fadeDuration <= 0 || !isActiveAndEnabled()) {
    fading_ = false;
    target->set_tint(tint);
    return;
  }
  // Compares with where the tint is heading, so a repeated event doesn't restart a running fade.
  if (tint == (fading_ ? fade_to_ : target->tint())) return;
  fade_from_ = target->tint();
  fade_to_ = tint;
  fade_elapsed_ = 0;
  fading_ = true;
}

void Selectable::Update() {
  running_ = true;
  Graphic* target = target_.get();
  if (!fading_ || !target) return;
  fade_elapsed_ += Time::deltaTime();
  // fadeDuration is above zero here, since ApplyState clears fading_ otherwise. With 0.1 s, 0.05 s
  // elapsed gives k = 0.5.
  float k = std::min(fade_elapsed_ / colors_.fadeDuration, 1.f);
  auto mix = [k](float a, float b) { return a + (b - a) * k; };
  target->set_tint({mix(fade_from_.r, fade_to_.r), mix(fade_from_.g, fade_to_.g), mix(fade_from_.b, fade_to_.b),
                    mix(fade_from_.a, fade_to_.a)});
  if (k >= 1) fading_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState();
}
void Selectable::OnPointerUp(PointerEventData&) {
  // Not gated by IsInteractable, so a press ends even if the control was blocked in the meantime.
  pressed_ = false;
  ApplyState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyState();
}
void Selectable::OnSelect() {
  selected_ = true;
  ApplyState();
}
void Selectable::OnDeselect() {
  selected_ = false;
  ApplyState();
}

bool Button::AnswersClick() const {
  if (IsInteractable()) return true;
  // True only when the button's own flag is the sole obstacle.
  const bool refusedByItself = !interactable() && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
  return refusedByItself && onRefusedClick.listenerCount() > 0;
}

// An interactable button returns true even when onClick has no listeners.
bool Button::Press() {
  if (!AnswersClick()) return false;
  if (IsInteractable()) onClick.Invoke();
  else onRefusedClick.Invoke();
  return true;
}
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Toggle::set_isOn(bool on) {
  if (is_on_ == on) return;
  is_on_ = on;
  // The graphic comes first, so listeners find the check mark already changed.
  UpdateGraphic();
  onValueChanged.Invoke(on);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
  UpdateGraphic();
}
void Toggle::set_graphic(Graphic* g) {
  graphic_ = g;
  UpdateGraphic();
}
void Toggle::UpdateGraphic() {
  if (auto* g = graphic_.get()) {
    // Starts from the current tint so that only alpha changes and the colour survives being
    // switched off.
    Color c = g->tint();
    c.a = is_on_ ? 1.f : 0.f;
    g->set_tint(c);
  }
}
bool Toggle::Press() {
  if (!IsInteractable()) return false;
  set_isOn(!is_on_);
  return true;
}
void Toggle::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace ombrix
