// Layout groups, elements, fitters and the canvas scaler: every child's rectangle from tables.
#include <cmath>

#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

// A child's rect relative to its parent's top-left corner: x right, y down.
struct Placed {
  float x, top, w, h;
};

// World y grows upward while the tables count downward, so top is the parent's top edge minus the
// child's. A group at y 100 and 300 high ends at 400; a child spanning 350 to 390 in it has top
// 10. The child needs a parent with a RectTransform, since parentRect() is used without a check.
Placed PlaceOf(RectTransform* child) {
  Rect p = child->parentRect()->worldRect(), c = child->worldRect();
  return {c.x - p.x, (p.y + p.height) - (c.y + c.height), c.width, c.height};
}

// The 0.01 tolerance lets the tables write thirds as rounded decimals, such as 126.667 for
// 126.6666. The checks are EXPECTs, so one wrong edge does not hide the others.
void ExpectPlaced(RectTransform* child, Placed want) {
  Placed got = PlaceOf(child);
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.top, want.top, 0.01f);
  EXPECT_NEAR(got.w, want.w, 0.01f);
  EXPECT_NEAR(got.h, want.h, 0.01f);
}

// A negative entry means the element does not state that size, which leaves it to another
// component on the object. Inner in the nested test passes -1 for minimum and preferred and still
// gets its height from its own row.
struct ElementSizes {
  float min, preferred, flexible;
};

// Sets the sizes of one axis, 0 for width and otherwise height, and leaves the other axis as it
// was.
LayoutElement* Element(RectTransform* rt, int axis, ElementSizes s) {
  auto* e = rt->GetComponent<LayoutElement>();
  // Reusing the element lets two calls build up one object: A gets its heights from the first call
  // and its widths from the second.
  if (!e) e = rt->gameObject()->AddComponent<LayoutElement>();
  if (axis == 0) {
    e->set_minWidth(s.min);
    e->set_preferredWidth(s.preferred);
    e->set_flexibleWidth(s.flexible);
  } else {
    e->set_minHeight(s.min);
    e->set_preferredHeight(s.preferred);
    e->set_flexibleHeight(s.flexible);
  }
  return e;
}

// Tests call BuildVertical, set control, expand and alignment on layout, call Rebuild, then read
// the rectangles. The pointers belong to the latest build; once a test destroys the group they
// must not be used until the next build assigns them again.
class LayoutTest : public UiFixture {
 protected:
  // A vertical group 400 x height with padding 10 and spacing 5, holding two children: A (min 20,
  // preferred 50, not flexible; own height 40) and B (min 30, preferred 60, flexible 1; own 70).
  void BuildVertical(float height) {
    group = Box("Group", {100, 100, 400, height});
    layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->set_padding({10, 10, 10, 10});
    layout->set_spacing(5);
    a = Box("A", {0, 0, 60, 40}, group->gameObject());
    b = Box("B", {0, 0, 60, 70}, group->gameObject());
    Element(a, 1, {20, 50, -1});
    Element(b, 1, {30, 60, 1});
    // Only A states widths. They matter across the axis, where a controlled A takes its preferred
    // 100 instead of its own 60.
    Element(a, 0, {50, 100, -1});
  }
  // Lays the group out at once, so rectangles can be read without running a frame.
  void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(group); }

  RectTransform *group = nullptr, *a = nullptr, *b = nullptr;
  VerticalLayoutGroup* layout = nullptr;
};

TEST_F(LayoutTest, VerticalGroupAlongItsAxisForEachControlAndExpandCombination) {
  // Traced for height 300: less 20 padding and 5 spacing, 275 is left for the children. Preferred
  // sizes use 110, and the spare 165 goes to B (60 + 165 = 225), or 82.5 to each when both are
  // flexible. At height 100 only 75 is left: minimums take 50, and the other 25 is shared 30 to
  // 30, so A gets 20 + 12.5.
  struct Case {
    const char* name;
    float height;
    bool control, expand;
    TextAnchor alignment;
    // Own heights with spacing come to 115, leaving 165 of the inner 280. Lower alignment puts all
    // of it above A (10 + 165 = 175) and middle half of it (92.5). With expanded cells A's cell is
    // 40 + 82.5 high, so B starts at 10 + 122.5 + 5 = 137.5.
    float aTop, aH, bTop, bH;
  } cases[] = {
      // Controlled: minimum first, then up to preferred, then the rest by flexible weight.
      {"room to spare goes to the flexible child", 300, true, false, TextAnchor::UpperLeft, 10, 50, 65, 225},
      {"force expand makes both flexible", 300, true, true, TextAnchor::UpperLeft, 10, 132.5f, 147.5f, 142.5f},
      {"short of preferred shares by preferred minus minimum", 100, true, false, TextAnchor::UpperLeft, 10, 32.5f,
       47.5f, 42.5f},
      {"short of minimum keeps minimum", 50, true, false, TextAnchor::UpperLeft, 10, 20, 35, 30},
      // Not controlled: own heights; leftover space placed by alignment.
      {"own sizes at the top", 300, false, false, TextAnchor::UpperLeft, 10, 40, 55, 70},
      {"own sizes at the bottom", 300, false, false, TextAnchor::LowerLeft, 175, 40, 220, 70},
      {"own sizes in the middle", 300, false, false, TextAnchor::MiddleCenter, 92.5f, 40, 137.5f, 70},
      {"expanded cells, own sizes at the cell tops", 300, false, true, TextAnchor::UpperLeft, 10, 40, 137.5f, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildVertical(c.height);
    // The first argument is for width and the second for height, so the case's flag drives the
    // group's own axis while width stays controlled.
    layout->SetChildControl(true, c.control);
    layout->SetChildForceExpand(false, c.expand);
    layout->set_childAlignment(c.alignment);
    Rebuild();
    EXPECT_NEAR(PlaceOf(a).top, c.aTop, 0.01f);
    EXPECT_NEAR(PlaceOf(a).h, c.aH, 0.01f);
    EXPECT_NEAR(PlaceOf(b).top, c.bTop, 0.01f);
    EXPECT_NEAR(PlaceOf(b).h, c.bH, 0.01f);
    // Clears this case's tree and runs a frame before the next case builds another group of the
    // same name.
    Destroy(group->gameObject());
    engine.Step();
  }
}

TEST_F(LayoutTest, VerticalGroupAcrossItsAxis) {
  // The inner width is 400 - 20 = 380. A controlled A of 100 is centred at 10 + 280 / 2 = 150, an
  // uncontrolled one of 60 at 10 + 320 / 2 = 170, and on the right it starts at 400 - 10 - 60 =
  // 330.
  struct Case {
    const char* name;
    bool control, expand;
    TextAnchor alignment;
    float x, w;
  } cases[] = {
      {"controlled, not expanded: preferred width", true, false, TextAnchor::UpperLeft, 10, 100},
      {"controlled and expanded: the inner width", true, true, TextAnchor::UpperLeft, 10, 380},
      {"controlled, centred", true, false, TextAnchor::UpperCenter, 150, 100},
      {"not controlled: own width", false, false, TextAnchor::UpperLeft, 10, 60},
      {"not controlled, expanded cell, centred in it", false, true, TextAnchor::MiddleCenter, 170, 60},
      {"not controlled, right", false, false, TextAnchor::UpperRight, 330, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildVertical(300);
    // Here the case's flag is the first argument, width, which lies across a vertical group. Only
    // A is read, as B has no stated width.
    layout->SetChildControl(c.control, true);
    layout->SetChildForceExpand(c.expand, false);
    layout->set_childAlignment(c.alignment);
    Rebuild();
    EXPECT_NEAR(PlaceOf(a).x, c.x, 0.01f);
    EXPECT_NEAR(PlaceOf(a).w, c.w, 0.01f);
    Destroy(group->gameObject());
    engine.Step();
  }
}

TEST_F(LayoutTest, HorizontalGroupAlongItsAxisForEachControlAndExpandCombination) {
  // The sizes mirror the vertical test turned on its side: 300 long, own lengths 40 and 70, the
  // same minimum, preferred and flexible values. The expected numbers must therefore match those
  // of the vertical cases with the same flags.
  struct Case {
    const char* name;
    bool control, expand;
    TextAnchor alignment;
    float aX, aW, bX, bW;
  } cases[] = {
      {"controlled: the flexible child takes the rest", true, false, TextAnchor::UpperLeft, 10, 50, 65, 225},
      {"controlled and expanded", true, true, TextAnchor::UpperLeft, 10, 132.5f, 147.5f, 142.5f},
      {"own widths from the left", false, false, TextAnchor::UpperLeft, 10, 40, 55, 70},
      {"own widths from the right", false, false, TextAnchor::MiddleRight, 175, 40, 220, 70},
      {"own widths in expanded cells", false, true, TextAnchor::UpperLeft, 10, 40, 137.5f, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    group = Box("Row", {0, 0, 300, 100});
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->set_padding({10, 10, 10, 10});
    row->set_spacing(5);
    row->SetChildControl(c.control, true);
    row->SetChildForceExpand(c.expand, false);
    // Only the horizontal half of the anchor shows in the checked values: MiddleRight moves the
    // pair to 300 - 10 - 115 = 175.
    row->set_childAlignment(c.alignment);
    a = Box("A", {0, 0, 40, 60}, group->gameObject());
    b = Box("B", {0, 0, 70, 60}, group->gameObject());
    Element(a, 0, {20, 50, -1});
    Element(b, 0, {30, 60, 1});
    Rebuild();
    EXPECT_NEAR(PlaceOf(a).x, c.aX, 0.01f);
    EXPECT_NEAR(PlaceOf(a).w, c.aW, 0.01f);
    EXPECT_NEAR(PlaceOf(b).x, c.bX, 0.01f);
    EXPECT_NEAR(PlaceOf(b).w, c.bW, 0.01f);
    Destroy(group->gameObject());
    engine.Step();
  }
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleWeightsAndReportsItsSizes) {
  group = Box("Row", {0, 0, 400, 100});
  auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->set_spacing(10);
  row->SetChildControl(true, true);
  row->SetChildForceExpand(false, false);
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = Box("K" + std::to_string(i), {0, 0, 10, 10}, group->gameObject());
    // The index is the flexible weight: 0, 1 and 2. Preferred widths and two gaps use 320 of 400,
    // so the spare 80 is split in thirds: K1 gets 26.667 and K2 53.333, while K0 stays at 100.
    Element(kids[i], 0, {50, 100, float(i)});
    Element(kids[i], 1, {20, 30 + 10 * float(i), -1});
  }
  Rebuild();
  ExpectPlaced(kids[0], {0, 0, 100, 30});
  ExpectPlaced(kids[1], {110, 0, 126.667f, 40});
  ExpectPlaced(kids[2], {246.667f, 0, 153.333f, 50});
  // Along the axis the sizes add up with the gaps: 3 x 50 + 20 and 3 x 100 + 20. Across it the
  // tallest child counts, hence a preferred height of 50.
  EXPECT_FLOAT_EQ(row->minWidth(), 170);
  EXPECT_FLOAT_EQ(row->preferredWidth(), 320);
  EXPECT_FLOAT_EQ(row->flexibleWidth(), 3);
  EXPECT_FLOAT_EQ(row->preferredHeight(), 50);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoSpace) {
  BuildVertical(300);
  layout->SetChildControl(true, true);
  layout->SetChildForceExpand(false, false);
  auto* ghost = Box("Ghost", {0, 0, 10, 10}, group->gameObject());
  // A ghost that was counted would cost at least one more gap of 5 and leave B shorter than 225.
  ghost->gameObject()->AddComponent<LayoutElement>()->set_ignoreLayout(true);
  auto* hidden = Box("Hidden", {0, 0, 10, 10}, group->gameObject());
  // The demand of 500 exceeds the whole group, so counting the inactive child would plainly change
  // both results.
  Element(hidden, 1, {500, 500, -1});
  hidden->gameObject()->SetActive(false);
  Rebuild();
  EXPECT_NEAR(PlaceOf(b).h, 225, 0.01f);
  // Minimums 20 and 30, one gap of 5 and padding 20: two children and nothing from the other two.
  EXPECT_FLOAT_EQ(layout->minHeight(), 75);
}

TEST_F(LayoutTest, SizeFitterTakesPreferredSizeOfGroupAndText) {
  // Starts far too low at 10, so the final height can only come from the fitter.
  BuildVertical(10);
  layout->SetChildControl(true, true);
  layout->SetChildForceExpand(true, false);
  auto* fitter = group->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Rebuild();
  EXPECT_FLOAT_EQ(group->worldRect().height, 135);  // 50 + 5 + 60 + padding 20
  // B is flexible but gets just its preferred 60, because a group fitted to its preferred height
  // has nothing to spare.
  ExpectPlaced(b, {10, 65, 380, 60});

  auto* label = Box("Label", {0, 0, 10, 10});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->set_fontSize(20);
  text->set_text("abcd");  // four half-em letters: 40 wide, one 24-unit line
  auto* textFit = label->gameObject()->AddComponent<ContentSizeFitter>();
  textFit->horizontalFit = textFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(label);
  EXPECT_FLOAT_EQ(label->worldRect().width, 40);
  EXPECT_FLOAT_EQ(label->worldRect().height, 24);
}

TEST_F(LayoutTest, NestedGroupsComputeInnerSizesBeforeOuterPlacement) {
  group = Box("Outer", {0, 0, 500, 800});
  auto* outer = group->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Padding is given as left, right, top, bottom, which is why the header lands at x 20 and top
  // 30.
  outer->set_padding({20, 20, 30, 30});
  outer->set_spacing(12);
  outer->SetChildControl(true, true);
  outer->SetChildForceExpand(true, false);
  auto* header = Box("Header", {0, 0, 1, 1}, group->gameObject());
  Element(header, 1, {40, 40, 0});
  auto* inner = Box("Inner", {0, 0, 1, 1}, group->gameObject());
  Element(inner, 1, {-1, -1, 0});  // a group is flexible when its children are; this one is not
  auto* row = inner->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->set_padding({5, 5, 4, 4});
  row->set_spacing(10);
  row->SetChildControl(true, true);
  // Expanding width splits the spare room between the columns; expanding height stretches Left
  // from its preferred 30 to the row's inner 50.
  row->SetChildForceExpand(true, true);
  auto* left = Box("Left", {0, 0, 1, 1}, inner->gameObject());
  auto* right = Box("Right", {0, 0, 1, 1}, inner->gameObject());
  Element(left, 0, {0, 100, -1});
  Element(left, 1, {0, 30, -1});
  Element(right, 0, {0, 100, -1});
  Element(right, 1, {0, 50, -1});
  // One rebuild of the outer group must settle both levels. The outer group can place Inner only
  // once the row has reported 58, and the row can place its columns only once it has been given
  // 460.
  Rebuild();
  ExpectPlaced(header, {20, 30, 460, 40});
  ExpectPlaced(inner, {20, 82, 460, 58});  // tallest child 50 + padding 8
  // 460 - 10 padding - 10 spacing = 440: preferred 100 each, the 240 left shared evenly.
  ExpectPlaced(left, {5, 4, 220, 50});
  ExpectPlaced(right, {235, 4, 220, 50});
}

// Height depends on width here, so widths must be settled first. At 100 wide "aaaa bbbb" takes 90,
// and a third word would need 140, so it goes to a second line.
TEST_F(LayoutTest, WrappedTextHeightFollowsTheWidthItIsGiven) {
  group = Box("Column", {0, 0, 100, 500});
  auto* column = group->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetChildControl(true, true);
  column->SetChildForceExpand(true, false);
  auto* label = Box("Label", {0, 0, 1, 1}, group->gameObject());
  auto* text = label->gameObject()->AddComponent<Text>();
  text->set_fontSize(20);
  text->set_text("aaaa bbbb cccc");  // words 40 wide, a space 10: two words fit in 100
  Rebuild();
  EXPECT_FLOAT_EQ(label->worldRect().width, 100);
  EXPECT_FLOAT_EQ(label->worldRect().height, 48);  // two lines of 24
}

TEST_F(LayoutTest, CanvasScalerMixesWidthAndHeightRatiosGeometrically) {
  // The scale is the square root of (w / 1080) x (h / 1920). For 1170 x 2532 that is the root of
  // 1.08333 x 1.31875, or 1.19526. Turning the screen on its side gives 1.77778 x 0.5625 = 1,
  // where a plain average would give 1.17.
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1080, 1920, 1.0f}, {540, 960, 0.5f}, {1170, 2532, 1.195260f}, {1920, 1080, 1.0f}};
  auto* stretched = CreateUiObject("Full", canvasObject)->GetComponent<RectTransform>();
  stretched->Stretch(36, 0, 36, 48);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    // Applies the new screen size to the canvas without running a frame; the scale and rectangles
    // are read right after it.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    // Rectangles are in canvas units, not pixels: a 540-pixel screen at scale 0.5 is 1080 units
    // wide.
    Rect root = canvasObject->GetComponent<RectTransform>()->worldRect();
    EXPECT_NEAR(root.width, float(c.w) / c.scale, 0.01f);
    EXPECT_NEAR(root.height, float(c.h) / c.scale, 0.01f);
    // The insets are canvas units too, so 36 + 36 across and 48 down come off after dividing by
    // the scale.
    EXPECT_NEAR(stretched->worldRect().width, float(c.w) / c.scale - 72, 0.01f);
    EXPECT_NEAR(stretched->worldRect().height, float(c.h) / c.scale - 48, 0.01f);
  }
}

TEST_F(LayoutTest, RectTransformOffsetsAndAnchorsRoundTrip) {
  auto* parent = Box("Parent", {0, 0, 480, 320});
  auto* rt = CreateUiObject("Overlay", parent->gameObject())->GetComponent<RectTransform>();
  // Both anchors sit on the parent's top-right corner, (480, 320), so offsets are measured from
  // there and are negative inside the parent.
  rt->set_anchorMin({1, 1});
  rt->set_anchorMax({1, 1});
  rt->set_pivot({1, 1});
  rt->set_anchoredPosition({-32, -32});
  rt->set_sizeDelta({200, 100});
  Rect r = rt->worldRect();
  EXPECT_FLOAT_EQ(r.x, 480 - 32 - 200);
  EXPECT_FLOAT_EQ(r.y, 320 - 32 - 100);
  EXPECT_EQ(rt->offsetMin(), (Vector2{-232, -132}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-32, -32}));
  rt->set_offsetMin({-300, -200});  // grows left and down, the top-right corner stays
  // The new size is the distance between the offsets: -32 + 300 = 268 and -32 + 200 = 168.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{268, 168}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-32, -32}));
  rt->SetLocalPosition({0, 0, 0});  // pivot onto the parent's pivot (its lower-left corner)
  EXPECT_FLOAT_EQ(rt->worldRect().x + rt->worldRect().width, 0);
}

TEST_F(LayoutTest, ScreenPointsConvertIntoARectsLocalSpaceUnderTheScaler) {
  Screen::SetSize(540, 960);  // half scale
  auto* parent = Box("Parent", {100, 200, 400, 300});
  parent->set_pivot({1, 1});  // local origin at its top-right corner, canvas (500, 500)
  // Moving the pivot alone would shift the rectangle. Putting the position at (500, 500) brings it
  // back to 100..500 by 200..500.
  parent->set_anchoredPosition({500, 500});
  Vector2 local{-1, -1};
  // At half scale pixel (200, 240) is canvas (400, 480), which lies (-100, -20) from the pivot at
  // (500, 500).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {200, 240}, &local));
  EXPECT_EQ(local, (Vector2{-100, -20}));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(parent, {200, 240}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(parent, {10, 10}));
  auto* loose = CreateUiObject("Loose", nullptr)->GetComponent<RectTransform>();
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(loose, {1, 1}, &local));
  // A rect outside any canvas fails the conversion and leaves the output as the last success set
  // it.
  EXPECT_EQ(local, (Vector2{-100, -20}));
}

}  // namespace
}  // namespace ombrix::testing
