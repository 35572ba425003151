// Slider value, visuals and pointer tracking.
#include "ombrix/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"

namespace ombrix {

// Keeps a value between two limits and shows it through the anchors of the fill and the handle. A
// pointer position becomes a fraction of the track, then a value through set_normalizedValue, and
// Set passes it through ClampValue before storing and announcing it. The limits may be reversed,
// since clamping sorts them, and NaN is replaced by minValue first because clamping would let it
// through.
float Slider::ClampValue(float v) const {
  if (std::isnan(v)) v = minValue;
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float clamped = ClampValue(v);
  // Visuals are refreshed even for an equal value, because the limits are public fields: with
  // value 5 on 0..10 and maxValue raised to 20, the fill goes from 0.5 to 0.25.
  if (clamped == value_) return UpdateVisuals();
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::set_value(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}
void Slider::set_normalizedValue(float v) { set_value(minValue + (maxValue - minValue) * v); }

void Slider::set_fillRect(RectTransform* r) {
  fill_ = r;
  UpdateVisuals();
}
void Slider::set_handleRect(RectTransform* r) {
  handle_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (auto* fill = fill_.get()) {
    fill->set_anchorMin({0, fill->anchorMin().y});
    fill->set_anchorMax({n, fill->anchorMax().y});
  }
  if (auto* handle = handle_.get()) {
    handle->set_anchorMin({n, handle->anchorMin().y});
    handle->set_anchorMax({n, handle->anchorMax().y});
  }
}

void Slider::UpdateFromPointer(Vector2 screenPoint) {
  // The track is the fill's parent when there is one, else the slider itself.
  RectTransform* track = GetComponent<RectTransform>();
  if (auto* fill = fill_.get(); fill && fill->parentRect()) track = fill->parentRect();
  Rect r = track->worldRect();
  if (r.width <= 0) return;
  Vector2 p = ScreenToCanvasPoint(gameObject(), screenPoint);
  // A track starting at 100 with width 200 and a pointer at 150 give 0.25, which is 2.5 on a 0..10
  // slider, or 3 with wholeNumbers.
  set_normalizedValue(std::clamp((p.x - r.x) / r.width, 0.f, 1.f));
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateFromPointer(data.position);
}
void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) UpdateFromPointer(data.position);
}

}  // namespace ombrix
