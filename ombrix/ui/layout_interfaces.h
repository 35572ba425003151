// The two roles in a layout pass: an element reports minimum, preferred and flexible sizes per axis
// (negative: no opinion); a controller sets sizes and positions (its own, or its children's).
#pragma once
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Of several elements on one object, the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

class OMBRIX_API ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers of the object's own size run before those of its children.
  virtual bool controlsSelf() const { return false; }
};

}  // namespace ombrix
