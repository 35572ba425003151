// A scroll view: drags and the wheel move its content inside the viewport (clamped at the ends), and
// after a drag the content keeps moving with a velocity that decays by decelerationRate per second.
// Vertical and horizontal movement are separate switches. Main thread.
#pragma once
#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_event.h"

namespace ombrix {

class RectTransform;

class OMBRIX_API ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };
  bool horizontal = false, vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UiEvent<Vector2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void set_content(RectTransform* r) { content_ = r; }
  RectTransform* viewport() const { return viewport_.get(); }
  void set_viewport(RectTransform* r) { viewport_ = r; }
  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  // Moves the content, clamped at its ends, so that the target's centre comes to the middle of the
  // viewport; unless centred is asked, nothing moves when the centre is in view already. What a
  // player's drag would do before tapping something scrolled away (or under a header over the view).
  void ScrollIntoView(const RectTransform& target, bool centred = false);

  // 1 shows the top, 0 the bottom.
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float value);

  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData&) override { dragging_ = false; }
  void OnScroll(PointerEventData& data) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Rect ViewRect() const;
  // How far the content must move back to stay in bounds after moving by delta.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(int axis, float value);

  Ref<RectTransform> content_, viewport_;
  Vector2 velocity_{};
  Vector2 pointer_start_{}, content_start_{}, previous_position_{};
  bool dragging_ = false;
};

}  // namespace ombrix
