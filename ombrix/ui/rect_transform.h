// The placement of a UI object inside its parent's rectangle: anchors (fractions of the parent's rect),
// pivot, anchored position (the pivot's offset from the anchors' reference point) and size delta (the
// size beyond the anchors' span). Units are canvas units; y grows upwards. Main thread.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "ombrix/core/component.h"
#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchor_min_; }
  Vector2 anchorMax() const { return anchor_max_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchored_position_; }
  Vector2 sizeDelta() const { return size_delta_; }
  void set_anchorMin(Vector2 v);
  void set_anchorMax(Vector2 v);
  void set_pivot(Vector2 v);
  void set_anchoredPosition(Vector2 v);
  void set_sizeDelta(Vector2 v);

  // Lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void set_offsetMin(Vector2 v);
  void set_offsetMax(Vector2 v);

  // Stretches over the parent (anchors 0..1) with the given insets, pivot kept.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets the size along one axis, keeping the anchors (the size delta takes the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rect to one parent edge at an inset with a size along that axis (as layout groups do).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle relative to this object's pivot.
  Rect rect() const;
  // The rectangle in canvas units of its canvas (lower-left origin).
  Rect worldRect() const;
  // The same, given the parent's worldRect: a walk down the tree need not climb to the root again.
  Rect WorldRectWithin(const Rect& parentWorld) const;
  // The pivot's position relative to the parent's pivot (what a local move changes).
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 position);
  // The object's scale (drawing and hit-testing only); use this rather than writing the transform, so
  // the picture is redrawn.
  void SetLocalScale(Vector3 scale);
  // The pivot in canvas coordinates.
  Vector2 worldPosition() const;

  RectTransform* parentRect() const;
  // Set by a canvas on its own object: the whole screen in canvas units.
  void SetRootRect(Rect rect);

  // Converts a point in canvas coordinates to this rect's local space (relative to the pivot).
  Vector2 CanvasToLocal(Vector2 canvasPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Rect ParentWorldRect() const;
  // Assigns a placement that moves this object and its subtree without resizing anything else.
  template <class T>
  void Move(T& field, const T& value);
  // Whether moving this object moves anything a pointer can hit: a raycast target in its subtree.
  bool HoldsRaycastTarget() const;

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_{};
  Vector2 size_delta_{100, 100};
  std::optional<Rect> root_rect_;
  // The parent's rect transform, looked up again only when the parent object changes.
  mutable const GameObject* cached_parent_object_ = nullptr;
  mutable Ref<RectTransform> cached_parent_;
  // HoldsRaycastTarget's answer and the versions it was found at.
  using RaycastStamp = std::pair<std::uint64_t, std::uint64_t>;
  mutable RaycastStamp raycast_stamp_{};
  mutable bool holds_raycast_target_ = false;
};

// What each object's localScale does to drawing and hit-testing down the hierarchy: a scale about the
// object's pivot, composed with its parents'. Layout works on unscaled rects, and rotation is not
// drawn: UI pictures stay axis-aligned.
struct OMBRIX_API UiScaling {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
  // Inline: the drawing walk applies it to every rect it draws.
  Rect Apply(Rect r) const {
    const Vector2 a = Apply(Vector2{r.x, r.y}), b = Apply(Vector2{r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
  // This scaling followed by the rect's own scale about its pivot (what its children inherit).
  UiScaling Then(const RectTransform& rect) const;
  // The same, given the rect's worldRect: a walk down the tree need not climb to the root again.
  UiScaling Then(const RectTransform& rect, const Rect& world) const;
};

// The object's rect transform, added when missing.
OMBRIX_API RectTransform* EnsureRectTransform(GameObject* object);

// Creates a UI object with a rect transform under parent (not keeping world position).
OMBRIX_API GameObject* CreateUiObject(std::string name, GameObject* parent);

}  // namespace ombrix
