// Automatic layout: layout elements (overrides of minimum, preferred and flexible sizes), horizontal
// and vertical layout groups, content size fitters, and the rebuilder that computes a whole tree in
// four passes (widths bottom-up, widths top-down, heights bottom-up, heights top-down) so that
// wrapped texts know their width before their height is asked. Main thread.
#pragma once
#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/layout_interfaces.h"
#include "ombrix/ui/text.h"

namespace ombrix {

// Declares how rects get their sizes from content, one axis at a time, with index 0 for widths and
// 1 for heights throughout. Elements only answer size questions, while controllers write sizes and
// positions. A layout group is both: its Calculate methods store totals that a group further up
// can read, and its SetLayout methods then place its own children, so groups nest. LayoutUtility
// merges the answers found on one object, and LayoutRebuilder starts the work, at once or at the
// next Layout stage.
class RectTransform;

// Whole-unit insets from each edge. The sums are the space lost along one axis, so left 8 and
// right 12 take 20 from the width.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Overrides, per value, what other elements on the same object report. With a Text preferring 80
// and preferredWidth set to 120 here, 120 wins; set it back to -1 and the 80 counts again.
class OMBRIX_API LayoutElement : public Component, public ILayoutElement {
 public:
  // Negative: not set.
  void set_minWidth(float v);
  void set_minHeight(float v);
  void set_preferredWidth(float v);
  void set_preferredHeight(float v);
  void set_flexibleWidth(float v);
  void set_flexibleHeight(float v);
  void set_ignoreLayout(bool v);
  bool ignoreLayout() const { return ignore_; }
  float minWidth() const override { return min_[0]; }
  float minHeight() const override { return min_[1]; }
  float preferredWidth() const override { return preferred_[0]; }
  float preferredHeight() const override { return preferred_[1]; }
  float flexibleWidth() const override { return flexible_[0]; }
  float flexibleHeight() const override { return flexible_[1]; }
  // Above the default 0 that Text and the layout groups keep, so a value set here beats theirs.
  int layoutPriority() const override { return 1; }

 private:
  float min_[2] = {-1, -1}, preferred_[2] = {-1, -1}, flexible_[2] = {-1, -1};
  // Does not change the sizes reported above; code that lays out children has to ask for it
  // separately.
  bool ignore_ = false;
};

class OMBRIX_API HorizontalOrVerticalLayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding() const { return padding_; }
  void set_padding(RectOffset p);
  float spacing() const { return spacing_; }
  void set_spacing(float s);
  TextAnchor childAlignment() const { return alignment_; }
  void set_childAlignment(TextAnchor a);
  // Plain fields: writing them directly schedules nothing, so the change shows only when some
  // other cause runs a layout.
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  // Setters for the flags above that also schedule a layout.
  void SetChildControl(bool width, bool height);
  void SetChildForceExpand(bool width, bool height);

  // The vertical input must be calculated after SetLayoutHorizontal has been applied:
  // Text::preferredHeight wraps to the rect's present width, so an earlier call would add up
  // heights for the old width.
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
  // These getters return the totals last stored and compute nothing, so they are stale until
  // CalculateLayoutInput has run for their axis.
  float minWidth() const override { return total_min_[0]; }
  float preferredWidth() const override { return total_preferred_[0]; }
  float flexibleWidth() const override { return total_flexible_[0]; }
  float minHeight() const override { return total_min_[1]; }
  float preferredHeight() const override { return total_preferred_[1]; }
  float flexibleHeight() const override { return total_flexible_[1]; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  std::vector<RectTransform*> RectChildren() const;
  ChildSizes GetChildSizes(RectTransform* child, int axis) const;
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  float Padding(int axis) const { return float(axis == 0 ? padding_.horizontal() : padding_.vertical()); }
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  float Size(int axis) const;

  // The stacking direction, fixed by the subclass's constructor; it has no setter.
  bool vertical_;
  RectOffset padding_;
  float spacing_ = 0;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  // Indexed by axis. They start at 0 rather than -1, so a group not yet calculated reports a size
  // of zero, not "no opinion".
  float total_min_[2] = {0, 0}, total_preferred_[2] = {0, 0}, total_flexible_[2] = {0, 0};
};

class OMBRIX_API HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class OMBRIX_API VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Reports no sizes itself, being a controller but not an element; it needs a Text, a group or
// another element to supply the size it fits to.
class OMBRIX_API ContentSizeFitter : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  // Makes the fitter run before a group on the same object, so the group places its children in
  // the size already fitted.
  bool controlsSelf() const override { return true; }

 protected:
  void OnEnable() override;

 private:
  void Fit(int axis);
};

// What a rect reports to its parent's layout: the winning element values, with 0 for no opinion and
// preferred never below minimum.
class OMBRIX_API LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  // With a minimum of 50 and a preferred size of 30 the answer is 50.
  static float GetPreferredSize(const RectTransform* rect, int axis);
  // An object whose elements all answer -1 gives 0 here, so callers can add up results without
  // checking for negatives.
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

// After MarkLayoutForRebuild the rects keep their old sizes until the canvases get to them; code
// that reads sizes straight away needs the immediate form.
class OMBRIX_API LayoutRebuilder {
 public:
  // Computes the layout of rect's whole subtree now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // The canvases rebuild at the next Layout stage.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace ombrix
