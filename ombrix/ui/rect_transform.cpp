// Rect transform arithmetic: corners from anchors, pivot, anchored position and size delta.
#include "ombrix/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "ombrix/ui/graphic.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// Turns anchors, pivot, position and size delta into rectangles and back. Reading a world rect
// climbs through the parents until it meets a root rect or runs out of parents, then applies each
// level's anchors and offsets on the way down. The other setters solve for the stored fields, so
// no resulting rectangle is kept that could go stale. Position and scale changes pass through
// Move, which reports a change of looks, while a change of root rect or enabled state marks
// layout. UiScaling adds the scales on top, outside this arithmetic.
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// Returns a reference into v, so callers can overwrite one component by axis number and leave the
// other alone.
float& AxisRef(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Stops at the first hit. Children are visited whether active or not.
bool SubtreeHoldsRaycastTarget(const GameObject* object) {
  if (auto* graphic = object->GetComponent<Graphic>(); graphic && graphic->raycastTarget()) return true;
  for (auto* child : object->children())
    if (SubtreeHoldsRaycastTarget(child)) return true;
  return false;
}

}  // namespace

template <class T>
void RectTransform::Move(T& field, const T& value) {
  // An equal value marks nothing, so setting the same place or scale every frame costs no redraw.
  if (field == value) return;
  field = value;
  // A sway of pictures keeps what is under the pointer.
  if (!gameObject()) UiChanges::MarkVisual();
  else UiChanges::MarkLooksWithin(gameObject(), HoldsRaycastTarget());
}

// The answer is kept until some subtree's make-up or some graphic's raycast flag changes: a sway moves
// the same pictures every frame, and walking their subtrees each time was a visible part of the frame.
bool RectTransform::HoldsRaycastTarget() const {
  // Both versions are shared by all objects, so a change anywhere makes this answer be computed
  // again on the next call.
  const RaycastStamp now{GameObject::structureVersion(), Graphic::raycastTargetVersion()};
  if (raycast_stamp_ != now) {
    holds_raycast_target_ = SubtreeHoldsRaycastTarget(gameObject());
    raycast_stamp_ = now;
  }
  return holds_raycast_target_;
}

void RectTransform::set_anchorMin(Vector2 v) { SetIfChanged(anchor_min_, v); }
void RectTransform::set_anchorMax(Vector2 v) { SetIfChanged(anchor_max_, v); }
void RectTransform::set_pivot(Vector2 v) { SetIfChanged(pivot_, v); }
// Layout never reads positions (groups only overwrite them), so a move is a change of looks alone:
// moving characters and scrolling do not rebuild layout.
void RectTransform::set_anchoredPosition(Vector2 v) { Move(anchored_position_, v); }
void RectTransform::set_sizeDelta(Vector2 v) { SetIfChanged(size_delta_, v); }

// With position 10, size delta 100 and pivot 0.5 on one axis, offsetMin is 10 - 50 = -40 and
// offsetMax is 10 + 50 = 60.
Vector2 RectTransform::offsetMin() const { return anchored_position_ - Mul(size_delta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchored_position_ + Mul(size_delta_, Vector2{1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 size = size_delta_ - offset;
  Vector2 position = anchored_position_ + Mul(offset, Vector2{1 - pivot_.x, 1 - pivot_.y});
  set_sizeDelta(size);
  set_anchoredPosition(position);
}

void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  // Size and position are both worked out before either is stored, because offsetMax() reads the
  // same fields. Moving the position by pivot * offset keeps the lower-left corner in place.
  Vector2 size = size_delta_ + offset;
  Vector2 position = anchored_position_ + Mul(offset, pivot_);
  set_sizeDelta(size);
  set_anchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  set_anchorMin({0, 0});
  set_anchorMax({1, 1});
  set_offsetMin({left, bottom});
  // Negated because offsetMax is measured from the parent's upper-right corner, so an inset points
  // left and down. In a parent 400 wide, left 10 and right 20 give a size delta of -30 and a width
  // of 370.
  set_offsetMax({-right, -top});
}

// Anchors 0 to 1 in a parent 400 wide span 400, so a size of 300 needs a delta of -100; anchors
// that coincide make the delta the size itself. The pivot stays where it is and the rect grows
// around it. The parent's size is read now, so with anchors apart a later change of the parent
// changes this size too.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Vector2 delta = size_delta_;
  Rect parent = ParentWorldRect();
  float parentSize = a == 0 ? parent.width : parent.height;
  float span = (a == 0 ? anchor_max_.x - anchor_min_.x : anchor_max_.y - anchor_min_.y) * parentSize;
  AxisRef(delta, a) = size - span;
  set_sizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  float anchor = fromEnd ? 1.f : 0.f;
  // Works on copies so that the other axis keeps its values.
  Vector2 amin = anchor_min_, amax = anchor_max_, delta = size_delta_, position = anchored_position_;
  AxisRef(amin, a) = anchor;
  AxisRef(amax, a) = anchor;
  AxisRef(delta, a) = size;
  float pivot = a == 0 ? pivot_.x : pivot_.y;
  // Places the pivot so that the chosen edge sits at the inset. With size 40 and pivot 0.5, an
  // inset of 10 gives 10 + 20 = 30 from the left edge and -10 - 20 = -30 from the top, where
  // inwards is negative.
  AxisRef(position, a) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
  set_anchorMin(amin);
  set_anchorMax(amax);
  set_sizeDelta(delta);
  set_anchoredPosition(position);
}

// Showing or hiding a subtree changes layout and the picture.
void RectTransform::OnEnable() { UiChanges::MarkLayout(); }
void RectTransform::OnDisable() { UiChanges::MarkLayout(); }

RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  if (!parent) return nullptr;
  // An empty cached reference is looked up again as well, so a rect transform added to the same
  // parent later is found.
  if (parent != cached_parent_object_ || !cached_parent_) {
    cached_parent_object_ = parent;
    cached_parent_ = parent->GetComponent<RectTransform>();
  }
  return cached_parent_.get();
}

void RectTransform::SetRootRect(Rect rect) {
  // Repeating the same rect does not schedule a layout.
  if (root_rect_ && *root_rect_ == rect) return;
  root_rect_ = rect;
  UiChanges::MarkLayout();
}

// Without a parent rect the result is an empty rectangle at the origin, so anchors contribute
// nothing and only the offsets place the object.
Rect RectTransform::ParentWorldRect() const {
  if (root_rect_) return *root_rect_;
  if (auto* parent = parentRect()) return parent->worldRect();
  return {};
}

// A root rect overrides the object's own anchors, position and size.
Rect RectTransform::worldRect() const { return root_rect_ ? *root_rect_ : WorldRectWithin(ParentWorldRect()); }

Rect RectTransform::WorldRectWithin(const Rect& p) const {
  if (root_rect_) return *root_rect_;
  // In a parent at 0 with width 400, both anchors at 0.5, position 10, size delta 100 and pivot
  // 0.5 give 200 - 40 = 160 to 200 + 60 = 260. Sizes are not clamped: a size delta more negative
  // than the anchors' span gives a negative width.
  float minX = p.x + anchor_min_.x * p.width + offsetMin().x;
  float minY = p.y + anchor_min_.y * p.height + offsetMin().y;
  float maxX = p.x + anchor_max_.x * p.width + offsetMax().x;
  float maxY = p.y + anchor_max_.y * p.height + offsetMax().y;
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect RectTransform::rect() const {
  Rect w = worldRect();
  return {-pivot_.x * w.width, -pivot_.y * w.height, w.width, w.height};
}

Vector2 RectTransform::worldPosition() const {
  Rect w = worldRect();
  return {w.x + pivot_.x * w.width, w.y + pivot_.y * w.height};
}

Vector3 RectTransform::localPosition() const {
  Vector2 own = worldPosition();
  // Without a parent rect the position is relative to the canvas origin.
  Vector2 parent{};
  if (auto* p = parentRect()) parent = p->worldPosition();
  return {own.x - parent.x, own.y - parent.y, 0};
}

void RectTransform::SetLocalPosition(Vector3 position) {
  // Solved from the parent's rect directly (not as a step from the current place), so setting the
  // same position twice gives the same anchored position and marks nothing.
  Rect p = ParentWorldRect();
  Vector2 parentPivot{};
  if (auto* parent = parentRect()) parentPivot = parent->pivot();
  // The point anchored position is measured from: the spot between the anchors at the pivot's
  // fraction. In a parent at 0 with width 400 and pivot 0.5, a local x of 30 gives 30 + 200 - 200
  // = 30 with both anchors at 0.5, and 230 with both at 0.
  Vector2 reference{p.x + (anchor_min_.x + (anchor_max_.x - anchor_min_.x) * pivot_.x) * p.width,
                    p.y + (anchor_min_.y + (anchor_max_.y - anchor_min_.y) * pivot_.y) * p.height};
  Vector2 parentPivotWorld{p.x + parentPivot.x * p.width, p.y + parentPivot.y * p.height};
  set_anchoredPosition(Vector2{position.x, position.y} + parentPivotWorld - reference);
  // The object's transform receives the position as given, z included. set_anchoredPosition alone
  // does not update it.
  if (gameObject()) gameObject()->transform().localPosition = position;
}

void RectTransform::SetLocalScale(Vector3 scale) {
  if (!gameObject()) return;
  // Move writes straight into the transform's field, so the comparison and the redraw mark apply
  // to scale as they do to position.
  Move(gameObject()->transform().localScale, scale);
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const { return canvasPoint - worldPosition(); }

UiScaling UiScaling::Then(const RectTransform& rect) const {
  const Vector3 scale = rect.gameObject()->transform().localScale;
  // Checked here so that an unscaled rect does not pay for worldRect(), which climbs the parents.
  if (scale.x == 1 && scale.y == 1) return *this;
  return Then(rect, rect.worldRect());
}

UiScaling UiScaling::Then(const RectTransform& rect, const Rect& world) const {
  const Vector3 scale = rect.gameObject()->transform().localScale;
  if (scale.x == 1 && scale.y == 1) return *this;
  const Vector2 pivot{world.x + rect.pivot().x * world.width, world.y + rect.pivot().y * world.height};
  // Scales about the pivot first, then applies this scaling. From the identity, a pivot at x 100
  // and scale 2 give sx 2 and tx -100: the pivot stays at 100 and a point at 110 goes to 120.
  return {sx * scale.x, sy * scale.y, sx * pivot.x * (1 - scale.x) + tx, sy * pivot.y * (1 - scale.y) + ty};
}

// Returns null for a null object; an existing rect transform is returned unchanged.
RectTransform* EnsureRectTransform(GameObject* object) {
  if (!object) return nullptr;
  if (auto* existing = object->GetComponent<RectTransform>()) return existing;
  return object->AddComponent<RectTransform>();
}

GameObject* CreateUiObject(std::string name, GameObject* parent) {
  auto* object = GameObject::Create(std::move(name), parent);
  object->AddComponent<RectTransform>();
  UiChanges::MarkLayout();
  return object;
}

}  // namespace ombrix
