// Layout groups, size fitters and the four-pass rebuild.
#include "ombrix/ui/layout.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// Computes sizes and positions for a tree of UI objects, one axis at a time, 0 being horizontal
// and 1 vertical. ForceRebuildLayoutImmediate lists the active objects parents first, records
// their components in a map shared through g_nodes, then alternates CalculatePass and
// SetLayoutPass. In the first, groups total up their children's sizes; in the second, fitters and
// groups write rects from those totals, so SetChildrenAlongAxis relies on CalcAlongAxis having run
// for the same axis. Size queries go through LayoutProperty, which also works outside a rebuild by
// inspecting the object on the spot.
float Pick(const ILayoutElement& e, int axis, int which) {
  switch (which) {
    case 0: return axis == 0 ? e.minWidth() : e.minHeight();
    case 1: return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    default: return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
  }
}

// What a rebuild needs of one object, found once per rebuild: looking interfaces up through
// dynamic_cast on every property read was most of a rebuild's cost.
struct LayoutNode {
  RectTransform* rect = nullptr;
  bool ignored = false;
  std::vector<ILayoutElement*> elements;
  std::vector<ILayoutController*> selfControllers, childControllers;
};

// One component can land in several lists: a layout group is both an element and a child
// controller. Disabled components are skipped, so they neither report sizes nor control anything.
LayoutNode Inspect(const GameObject* object) {
  LayoutNode node;
  for (const auto& c : object->components()) {
    if (!c->enabled()) continue;
    Component* component = c.get();
    if (auto* rect = dynamic_cast<RectTransform*>(component)) node.rect = rect;
    if (auto* element = dynamic_cast<LayoutElement*>(component); element && element->ignoreLayout()) node.ignored = true;
    if (auto* e = dynamic_cast<ILayoutElement*>(component)) node.elements.push_back(e);
    if (auto* controller = dynamic_cast<ILayoutController*>(component))
      (controller->controlsSelf() ? node.selfControllers : node.childControllers).push_back(controller);
  }
  return node;
}

// The nodes of the rebuild in progress (none outside a rebuild).
std::unordered_map<const GameObject*, LayoutNode>* g_nodes = nullptr;

// During a rebuild this is a map lookup. Otherwise the result lives in one scratch node that the
// next uncached call overwrites, so take what you need from the reference before asking for
// another object.
const LayoutNode& NodeOf(const GameObject* object) {
  if (g_nodes) {
    auto it = g_nodes->find(object);
    if (it != g_nodes->end()) return it->second;
  }
  static thread_local LayoutNode scratch;
  scratch = Inspect(object);
  return scratch;
}

// The highest-priority opinion among the object's enabled layout elements; ties take the largest.
float LayoutProperty(const RectTransform* rect, int axis, int which) {
  if (!rect || !rect->gameObject()) return 0;
  float value = 0;
  // Starts below the default priority of 0, so the first element with an opinion replaces the
  // initial 0. With a group (priority 0) preferring 120 and a LayoutElement (priority 1)
  // preferring 80 the result is 80; if the LayoutElement is unset (-1) it is skipped and 120
  // stands.
  int priority = -1;
  for (const ILayoutElement* e : NodeOf(rect->gameObject()).elements) {
    float v = Pick(*e, axis, which);
    if (v < 0) continue;
    if (e->layoutPriority() > priority) {
      priority = e->layoutPriority();
      value = v;
    } else if (e->layoutPriority() == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}

float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Active objects of the subtree in pre-order (parents before children).
void CollectActive(GameObject* object, std::vector<GameObject*>& out) {
  // An inactive object drops its whole subtree from the rebuild.
  if (!object->activeInHierarchy()) return;
  out.push_back(object);
  for (auto* child : object->children()) CollectActive(child, out);
}

// Parents come first because a group reads its own size to place its children, and that size may
// have just been set by its parent. On one object the self controllers run first for the same
// reason: a fitter must resize the rect before the group divides it.
void SetLayoutPass(const std::vector<GameObject*>& order, int axis) {
  auto run = [axis](ILayoutController* c) { axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical(); };
  for (auto* object : order) {
    const LayoutNode& node = NodeOf(object);
    for (auto* c : node.selfControllers) run(c);
    for (auto* c : node.childControllers) run(c);
  }
}

void CalculatePass(const std::vector<GameObject*>& order, int axis) {
  // Reversed pre-order reaches descendants before their ancestors: root, A, A1, B is visited as B,
  // A1, A, root. A group therefore finds its children's totals already computed.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (auto* e : NodeOf(*it).elements)
      axis == 0 ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
}

}  // namespace

void LayoutElement::set_minWidth(float v) { SetIfChanged(min_[0], v); }
void LayoutElement::set_minHeight(float v) { SetIfChanged(min_[1], v); }
void LayoutElement::set_preferredWidth(float v) { SetIfChanged(preferred_[0], v); }
void LayoutElement::set_preferredHeight(float v) { SetIfChanged(preferred_[1], v); }
void LayoutElement::set_flexibleWidth(float v) { SetIfChanged(flexible_[0], v); }
void LayoutElement::set_flexibleHeight(float v) { SetIfChanged(flexible_[1], v); }
void LayoutElement::set_ignoreLayout(bool v) { SetIfChanged(ignore_, v); }

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return LayoutProperty(rect, axis, 0); }
// Raising the result to the minimum keeps preferred >= min, which the clamp and the interpolation
// in SetChildrenAlongAxis depend on. A minimum of 50 with no preferred size gives 50.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return std::max(LayoutProperty(rect, axis, 0), LayoutProperty(rect, axis, 1));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) { return LayoutProperty(rect, axis, 2); }

void HorizontalOrVerticalLayoutGroup::set_padding(RectOffset p) {
  if (p.left == padding_.left && p.right == padding_.right && p.top == padding_.top && p.bottom == padding_.bottom)
    return;
  padding_ = p;
  UiChanges::MarkLayout();
}
void HorizontalOrVerticalLayoutGroup::set_spacing(float s) { SetIfChanged(spacing_, s); }
void HorizontalOrVerticalLayoutGroup::set_childAlignment(TextAnchor a) { SetIfChanged(alignment_, a); }
void HorizontalOrVerticalLayoutGroup::SetChildControl(bool width, bool height) {
  childControlWidth = width;
  childControlHeight = height;
  UiChanges::MarkLayout();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
  childForceExpandWidth = width;
  childForceExpandHeight = height;
  UiChanges::MarkLayout();
}
void HorizontalOrVerticalLayoutGroup::OnEnable() { UiChanges::MarkLayout(); }
void HorizontalOrVerticalLayoutGroup::OnDisable() { UiChanges::MarkLayout(); }

// Direct children that take part in the layout, in hierarchy order, which is also the order they
// are placed in. Both steps use this list, so the totals and the placement cover the same
// children.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (auto* child : gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    const LayoutNode& node = NodeOf(child);
    if (node.rect && !node.ignored) out.push_back(node.rect);
  }
  return out;
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child,
                                                                                           int axis) const {
  ChildSizes s{};
  // A child whose size the group does not control counts with its size delta as a fixed size. That
  // equals its real size once its anchors coincide on the axis, which is how PlaceChild leaves
  // them.
  if (!Controls(axis)) {
    s.min = AxisOf(child->sizeDelta(), axis);
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Force expand gives each child a weight of at least 1, so spare space is shared out even when
  // no child asks for it.
  if (Expands(axis)) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

// STEP 1 (per axis, bottom-up): the group's own minimum, preferred and flexible sizes from its children.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  const float padding = Padding(axis);
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when the axis runs across the stacking direction: axis 0 of a vertical group, axis 1 of a
  // horizontal one. Across, the largest child decides; along, sizes add up.
  const bool across = vertical_ != (axis == 1);
  auto children = RectChildren();
  for (auto* child : children) {
    ChildSizes s = GetChildSizes(child, axis);
    if (across) {
      totalMin = std::max(s.min + padding, totalMin);
      totalPreferred = std::max(s.preferred + padding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // The loop added a spacing after each child, the last included. With padding 20, spacing 5 and
  // three children of minimum 30, 20 + 3 * 35 = 125 becomes 120. Without children no spacing was
  // added, and the total stays at the padding.
  if (!across && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  total_min_[axis] = totalMin;
  total_preferred_[axis] = std::max(totalMin, totalPreferred);
  total_flexible_[axis] = totalFlexible;
}

float HorizontalOrVerticalLayoutGroup::Size(int axis) const {
  Rect r = GetComponent<RectTransform>()->worldRect();
  return axis == 0 ? r.width : r.height;
}

// Reads the enum's number as row * 3 + column and turns each into 0, 0.5 or 1. Number 5 is row 1,
// column 2: 1 horizontally, 0.5 vertically.
float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(alignment_);
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// Shares the space left over by alignment. With size 200, left and right padding of 10 and 100
// required, the surplus is 80, so centred content starts at 10 + 40 = 50. A negative surplus moves
// the start back, so centred content overflows both sides equally.
float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float surplus = Size(axis) - (requiredSpaceWithoutPadding + Padding(axis));
  return float(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

namespace {
// Vertical positions are measured down from the top edge, so a growing position moves down
// although y grows upwards. The child's anchors on this axis are overwritten.
void PlaceChild(RectTransform* child, int axis, float position, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                       size);
}
}  // namespace

// STEP 2 (per axis, top-down): sizes and positions of the children.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  const float size = Size(axis);
  const bool across = vertical_ != (axis == 1);
  const float alignment = AlignmentOnAxis(axis);
  auto children = RectChildren();
  // childSize is the slot reserved for the child. An uncontrolled child keeps its own size and is
  // aligned inside the slot: own size 60 in a slot of 100, centred, moves it by 20.
  auto place = [&](RectTransform* child, float position, float childSize) {
    if (Controls(axis)) return PlaceChild(child, axis, position, childSize);
    float own = AxisOf(child->sizeDelta(), axis);
    PlaceChild(child, axis, position + (childSize - own) * alignment, own);
  };
  if (across) {
    float inner = size - Padding(axis);
    for (auto* child : children) {
      ChildSizes s = GetChildSizes(child, axis);
      // With size 200 and padding 20, a child of minimum 50 and preferred 80 gets 80 if it is not
      // flexible and 180 if it is. The inner max keeps the upper bound from falling below the
      // minimum, since std::clamp is undefined for reversed bounds.
      float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
      place(child, StartOffset(axis, required), required);
    }
    return;
  }
  float position = float(axis == 0 ? padding_.left : padding_.top);
  float flexibleMultiplier = 0;
  const float surplus = size - total_preferred_[axis];
  // Space beyond the preferred total goes to flexible children by weight: size 300, preferred 200
  // and a total weight of 2 give 50 per unit. With no weight at all, the block of children is
  // aligned as a whole instead.
  if (surplus > 0) {
    if (total_flexible_[axis] == 0) position = StartOffset(axis, total_preferred_[axis] - Padding(axis));
    else flexibleMultiplier = surplus / total_flexible_[axis];
  }
  float minMaxLerp = 0;
  // Below the preferred total, children shrink together towards their minimums. With totals 100
  // and 200 and size 150 the factor is 0.5, so a child of 40 to 80 gets 60. Below the total
  // minimum it stays 0 and the children overflow. Equal totals skip the division by zero.
  if (total_min_[axis] != total_preferred_[axis])
    minMaxLerp = std::clamp((size - total_min_[axis]) / (total_preferred_[axis] - total_min_[axis]), 0.f, 1.f);
  for (auto* child : children) {
    ChildSizes s = GetChildSizes(child, axis);
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
    place(child, position, childSize);
    position += childSize + spacing_;
  }
}

void ContentSizeFitter::OnEnable() { UiChanges::MarkLayout(); }

// Sizes the rect from the layout elements on its own object, such as a group whose totals the
// preceding CalculatePass filled in. If no element has an opinion, the size becomes 0.
void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto* rect = GetComponent<RectTransform>();
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                        : LayoutUtility::GetPreferredSize(rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->gameObject()) return;
  std::vector<GameObject*> order;
  CollectActive(rect->gameObject(), order);
  std::unordered_map<const GameObject*, LayoutNode> nodes;
  nodes.reserve(order.size());
  // The components are recorded once, so one added or enabled while the passes run is not picked
  // up by this rebuild.
  for (auto* object : order) nodes.emplace(object, Inspect(object));
  struct Scope {  // a rebuild started from inside another restores the outer one's nodes
    std::unordered_map<const GameObject*, LayoutNode>* outer;
    ~Scope() { g_nodes = outer; }
  } scope{std::exchange(g_nodes, &nodes)};
  CalculatePass(order, 0);
  SetLayoutPass(order, 0);
  CalculatePass(order, 1);
  SetLayoutPass(order, 1);
}

// The request is not narrowed to the given rect, and null is accepted.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) { UiChanges::MarkLayout(); }

}  // namespace ombrix
