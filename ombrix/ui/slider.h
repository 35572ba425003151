// A horizontal slider from minValue to maxValue (0..1 by default): a pointer down or a drag on it sets
// the value from the pointer's place; the fill rect spans up to the value and the handle sits at it.
// Main thread.
#pragma once
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/selectable.h"

namespace ombrix {

class RectTransform;

class OMBRIX_API Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  UiEvent<float> onValueChanged;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value() const { return value_; }
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void set_normalizedValue(float v);
  RectTransform* fillRect() const { return fill_.get(); }
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const { return handle_.get(); }
  void set_handleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateFromPointer(Vector2 screenPoint);
  float value_ = 0;
  Ref<RectTransform> fill_, handle_;
};

}  // namespace ombrix
