// Scroll view dragging, clamping, inertia and normalized positions.
#include "ombrix/ui/scroll_rect.h"

#include <cmath>

#include "ombrix/core/time.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"

namespace ombrix {
namespace {

// Moves a content rect behind a view and keeps gaps from opening at the view's edges. Dragging,
// the wheel, coasting and ScrollIntoView each work out a wanted anchoredPosition, correct it with
// CalculateOffset, then hand it to SetContentPosition, which applies the axis switches and raises
// onValueChanged. LateUpdate measures speed while a drag lasts and spends it afterwards. Rects and
// positions are added directly, so one unit of anchoredPosition is taken to be one unit of
// worldRect.
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float MinOf(Rect r, int axis) { return axis == 0 ? r.x : r.y; }
float SizeOf(Rect r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

Rect ScrollRect::ViewRect() const {
  if (auto* v = viewport_.get()) return v->worldRect();
  return GetComponent<RectTransform>()->worldRect();
}

// Shifts the content's rect by delta on paper and returns the correction that brings it back. With
// a view of 0..100 and content at -50..250, a delta of 80 gives 30..330, a gap of 30 at the low
// side, so the offset is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  auto* content = content_.get();
  if (!content || movementType == MovementType::Unrestricted) return offset;
  Rect view = ViewRect(), c = content->worldRect();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float cMin = MinOf(c, axis) + Get(delta, axis);
    float cMax = cMin + SizeOf(c, axis);
    float excess = SizeOf(view, axis) - SizeOf(c, axis);
    if (excess > 0) {  // content smaller than the view: it stays put at its pivot's side
      float pivot = Get(content->pivot(), axis);
      // The range is padded to the view's size, so the two edge tests below can't both ask for a
      // move. Content 40 long in a view of 0..100 with pivot 1 gets 60 of padding below and rests
      // at 60..100.
      cMin -= excess * pivot;
      cMax += excess * (1 - pivot);
    }
    float minOffset = MinOf(view, axis) - cMin;
    float maxOffset = MinOf(view, axis) + SizeOf(view, axis) - cMax;
    if (minOffset < -0.001f) SetAxis(offset, axis, minOffset);
    else if (maxOffset > 0.001f) SetAxis(offset, axis, maxOffset);
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  auto* content = content_.get();
  if (!content) return;
  Vector2 now = content->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  // A move that clamping or a switched-off axis has cancelled raises no event.
  if (position == now) return;
  content->set_anchoredPosition(position);
  onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::ScrollIntoView(const RectTransform& target, bool centred) {
  auto* content = content_.get();
  if (!content) return;
  const Rect view = ViewRect(), t = target.worldRect();
  Vector2 delta{};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float centre = MinOf(t, axis) + SizeOf(t, axis) / 2, low = MinOf(view, axis);
    if (centred || centre < low || centre > low + SizeOf(view, axis))
      SetAxis(delta, axis, low + SizeOf(view, axis) / 2 - centre);
  }
  if (delta == Vector2{}) return;
  // Leftover speed would carry the target away again on the next frame.
  velocity_ = {};
  Vector2 position = content->anchoredPosition() + delta;
  SetContentPosition(position + CalculateOffset(position - content->anchoredPosition()));
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  auto* content = content_.get();
  if (!content || !isActiveAndEnabled()) return;
  pointer_start_ = ScreenToCanvasPoint(gameObject(), data.position);
  content_start_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  auto* content = content_.get();
  if (!content || !dragging_ || !isActiveAndEnabled()) return;
  Vector2 pointer = ScreenToCanvasPoint(gameObject(), data.position);
  // Measured from where the drag began, not from the last event: after pulling 30 past an end, the
  // pointer must come back 30 before the content moves.
  Vector2 position = content_start_ + (pointer - pointer_start_);
  position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  auto* content = content_.get();
  if (!content || !isActiveAndEnabled()) return;
  Vector2 delta = data.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what is above: the content moves down
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  auto* content = content_.get();
  if (!content) return;
  float dt = Time::deltaTime();
  // With no time passed there is no speed to measure, and 1 / dt below would divide by zero.
  if (dt <= 0) return;
  Vector2 position = content->anchoredPosition();
  if (!dragging_ && !(velocity_ == Vector2{})) {
    for (int axis = 0; axis < 2; ++axis) {
      float v = Get(velocity_, axis);
      if (inertia) {
        // Raising to dt makes the decay independent of frame rate: at 0.135, one step of 1 s or
        // two of 0.5 s leave 13.5% of the speed.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
      } else {
        v = 0;
      }
      SetAxis(velocity_, axis, v);
      SetAxis(position, axis, Get(position, axis) + v * dt);
    }
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    SetContentPosition(position + offset);
  }
  if (dragging_ && inertia) {
    Vector2 fresh = (content->anchoredPosition() - previous_position_) * (1.f / dt);
    // The share of the newest speed to blend in, 0.2 at dt 0.02 and all of it from 0.1 s up, so
    // one jerky short frame doesn't decide the throw.
    float k = std::min(dt * 10.f, 1.f);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  previous_position_ = content->anchoredPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

// The hidden length is content minus view. With a view of 0..100 and content 300 long, a low edge
// at -200 gives 1 and one at 0 gives 0.
float ScrollRect::NormalizedOnAxis(int axis) const {
  auto* content = content_.get();
  if (!content) return 0;
  Rect view = ViewRect(), c = content->worldRect();
  float hidden = SizeOf(c, axis) - SizeOf(view, axis);
  if (hidden <= 0) return MinOf(view, axis) > MinOf(c, axis) ? 1.f : 0.f;
  return (MinOf(view, axis) - MinOf(c, axis)) / hidden;
}

// Inverse of NormalizedOnAxis: finds the low edge that value asks for and shifts the content by
// the difference. The value isn't clamped.
void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
  auto* content = content_.get();
  if (!content) return;
  Rect view = ViewRect(), c = content->worldRect();
  float hidden = SizeOf(c, axis) - SizeOf(view, axis);
  float target = MinOf(view, axis) - value * hidden;
  Vector2 position = content->anchoredPosition();
  SetAxis(position, axis, Get(position, axis) + target - MinOf(c, axis));
  content->set_anchoredPosition(position);
}

float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::set_verticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::set_horizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }

}  // namespace ombrix
