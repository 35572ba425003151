// The picture as drawing commands: pixel placement under scaling, fills, group opacity, masks,
// text lines, and the change counter that lets an unchanged frame skip drawing.
#include "ombrix/ui/draw_list.h"

#include <array>
#include <cmath>

#include "ombrix/ui/ui_changes.h"
#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

class DrawListTest : public UiFixture {};

const DrawCommand* Find(const DrawList& list, const std::string& name) {
  for (const auto& c : list.commands)
    if (c.source && c.source->name() == name) return &c;
  return nullptr;
}

TEST_F(DrawListTest, PlacesRectsInScreenPixelsTopDownUnderTheScaler) {
  Screen::SetSize(540, 960);
  ImageBox("Bar", {100, 1800, 400, 40})->set_color({1, 0, 0, 1});
  Canvas::ForceUpdateCanvases();
  DrawList list = BuildDrawList();
  const DrawCommand* bar = Find(list, "Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->rect, (PixelRect{50, 960 - 920, 200, 20}));
}

// A list built again in place (as the renderer does each changed frame) holds this frame's commands
// only, at this frame's screen size, though its slots held other kinds of command or more lines.
TEST_F(DrawListTest, BuildingIntoAnOldListReplacesWhatItHeld) {
  auto* label = Box("Label", {0, 0, 100, 100})->gameObject()->AddComponent<Text>();
  label->set_fontSize(20);
  label->set_text("aaaa bbbb cccc");  // two lines
  Image* bar = ImageBox("Bar", {100, 1800, 400, 40});
  auto* after = Box("After", {0, 200, 100, 100})->gameObject()->AddComponent<Text>();
  after->set_text("a");
  DrawList list;
  BuildDrawList(list);
  label->gameObject()->SetActive(false);  // the bar takes the slot of a text, and a text the bar's
  BuildDrawList(list);
  EXPECT_EQ(list.commands, BuildDrawList().commands);
  label->gameObject()->SetActive(true);
  label->set_text("aaaa");
  bar->gameObject()->SetActive(false);
  Screen::SetSize(540, 960);
  Canvas::ForceUpdateCanvases();
  BuildDrawList(list);
  const DrawList fresh = BuildDrawList();
  EXPECT_EQ(list.width, 540);
  EXPECT_EQ(list.height, 960);
  EXPECT_EQ(list.commands, fresh.commands);
  EXPECT_EQ(Find(list, "Bar"), nullptr);
}

// The walk keeps what it found of each object between builds: whatever changed in between (a part
// gained, lost, switched on or off, an object moved, a canvas shown) must show in the next build.
TEST_F(DrawListTest, ABuildSeesWhatChangedInTheHierarchySinceTheLastOne) {
  auto* panel = Box("Panel", {100, 100, 200, 200})->gameObject();
  GameObject* child = Box("Child", {150, 150, 50, 50}, panel)->gameObject();
  auto* label = Box("Label", {0, 0, 300, 100}, panel)->gameObject()->AddComponent<Text>();
  label->set_text("a");
  DrawList list;
  BuildDrawList(list);
  ASSERT_EQ(Find(list, "Child"), nullptr);
  auto drawn = [&](const std::string& name) {
    BuildDrawList(list);
    return Find(list, name);
  };

  Image* image = child->AddComponent<Image>();
  EXPECT_NE(drawn("Child"), nullptr) << "a part added";
  image->set_enabled(false);
  EXPECT_EQ(drawn("Child"), nullptr) << "a part switched off";
  image->set_enabled(true);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->set_alpha(0);
  EXPECT_EQ(drawn("Child"), nullptr) << "a group added";
  Destroy(group);
  engine.RunFrames(1);
  EXPECT_NE(drawn("Child"), nullptr) << "a group destroyed";

  label->gameObject()->AddComponent<Outline>();
  ASSERT_NE(drawn("Label"), nullptr);
  EXPECT_TRUE(Find(list, "Label")->outline.has_value()) << "an outline added";

  auto* clipper = Box("Clipper", {0, 0, 160, 160})->gameObject();
  clipper->AddComponent<RectMask2D>();
  child->SetParent(clipper);
  ASSERT_NE(drawn("Child"), nullptr);
  EXPECT_TRUE(Find(list, "Child")->clip.has_value()) << "moved under a mask";

  GameObject* later = CreateUiObject("Later", nullptr);
  later->SetActive(false);
  AddScreenCanvas(later, {1080, 1920});
  ImageBox("OnLater", {0, 0, 10, 10}, later);
  EXPECT_EQ(drawn("OnLater"), nullptr);
  later->SetActive(true);
  EXPECT_NE(drawn("OnLater"), nullptr) << "a canvas shown";
  EXPECT_EQ(list.commands, BuildDrawList().commands);
}

TEST_F(DrawListTest, FillAmountIsLimitedToZeroToOne) {
  Image* bar = ImageBox("Bar", {0, 0, 400, 40});
  bar->set_type(Image::Type::Filled);
  struct Case {
    float fill, width;
  } cases[] = {{0.25f, 100}, {-0.5f, 0}, {1.7f, 400}, {std::nanf(""), 0}};
  for (const auto& c : cases) {
    bar->set_fillAmount(c.fill);
    DrawList list = BuildDrawList();
    const DrawCommand* cmd = Find(list, "Bar");
    if (c.width == 0) {
      EXPECT_EQ(cmd, nullptr) << c.fill;
    } else {
      ASSERT_NE(cmd, nullptr);
      EXPECT_FLOAT_EQ(cmd->rect.w, c.width);
    }
  }
}

TEST_F(DrawListTest, GroupOpacityMultipliesAndMasksClipDescendants) {
  auto* panel = Box("Panel", {100, 100, 200, 200});
  panel->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  panel->gameObject()->AddComponent<RectMask2D>();
  ImageBox("Child", {150, 150, 200, 200}, panel->gameObject())->set_color({1, 1, 1, 0.8f});
  DrawList list = BuildDrawList();
  const DrawCommand* child = Find(list, "Child");
  ASSERT_NE(child, nullptr);
  EXPECT_FLOAT_EQ(child->color.a, 0.4f);
  ASSERT_TRUE(child->clip.has_value());
  EXPECT_EQ(*child->clip, (PixelRect{100, 1920 - 300, 200, 200}));
  panel->GetComponent<CanvasGroup>()->set_alpha(0);
  EXPECT_EQ(Find(BuildDrawList(), "Child"), nullptr);
}

TEST_F(DrawListTest, TextLinesAreBoxedByAlignment) {
  auto* text = Box("Label", {0, 0, 100, 100})->gameObject()->AddComponent<Text>();
  text->set_fontSize(20);
  text->set_text("aaaa bbbb cccc");
  text->set_alignment(TextAnchor::MiddleCenter);
  DrawList list = BuildDrawList();
  const DrawCommand* cmd = Find(list, "Label");
  ASSERT_NE(cmd, nullptr);
  ASSERT_EQ(cmd->lines.size(), 2u);
  EXPECT_EQ(cmd->lines[0].text, "aaaa bbbb");
  EXPECT_FLOAT_EQ(cmd->lines[0].box.y, 1920 - 100 + 26);  // two 24-high lines centred in 100
  EXPECT_EQ(cmd->pixelSize, 20);
}

TEST_F(DrawListTest, LocalScaleGrowsThePictureAndTheHitAreaAboutThePivotDownTheHierarchy) {
  auto* body = ImageBox("Body", {100, 100, 200, 100});
  body->rectTransform()->set_pivot({0.5f, 0});  // feet at (200, 100)
  body->rectTransform()->set_anchoredPosition({200, 100});
  ImageBox("Eye", {0, 50, 20, 20}, body->gameObject());
  auto version = UiChanges::visualVersion();
  body->rectTransform()->SetLocalScale({1.5f, 2, 1});
  EXPECT_GT(UiChanges::visualVersion(), version);
  DrawList list = BuildDrawList();
  EXPECT_EQ(Find(list, "Body")->rect, (PixelRect{50, 1920 - 300, 300, 200}));
  EXPECT_EQ(Find(list, "Eye")->rect, (PixelRect{50, 1920 - 240, 30, 40}));  // the child scales with it
  auto hits = EventSystem::RaycastAll({330, 250});  // outside the unscaled body, inside the scaled one
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->gameObject()->name(), "Body");
}

TEST_F(DrawListTest, ChangeCounterMovesOnlyWhenSomethingVisibleChanges) {
  Image* image = ImageBox("Thing", {0, 0, 10, 10});
  engine.RunFrames(2);
  auto visual = UiChanges::visualVersion();
  engine.RunFrames(5);
  EXPECT_EQ(UiChanges::visualVersion(), visual);
  image->set_color(image->color());
  EXPECT_EQ(UiChanges::visualVersion(), visual);
  image->set_color({0, 0, 0, 1});
  EXPECT_GT(UiChanges::visualVersion(), visual);
  visual = UiChanges::visualVersion();
  image->gameObject()->SetActive(false);
  EXPECT_GT(UiChanges::visualVersion(), visual);
}

// A frame that only moved, scaled or faded some subtrees walks those alone. What it gives for each is
// what a full build now puts in the range it names, the rest of that build is as before, and it
// declines whenever that would not hold.
TEST_F(DrawListTest, SubtreesChangedAloneAreWalkedAloneAsAFullBuildWouldDrawThem) {
  // A scaled, half-transparent, masked panel holding a figure of two parts, and a box after it.
  auto* panel = ImageBox("Panel", {100, 100, 600, 600})->gameObject();
  auto* group = panel->AddComponent<CanvasGroup>();
  group->set_alpha(0.5f);
  panel->AddComponent<RectMask2D>();
  panel->GetComponent<RectTransform>()->SetLocalScale({1.5f, 1.5f, 1});
  RectTransform* figure = ImageBox("Figure", {50, 50, 200, 300}, panel)->rectTransform();
  RectTransform* eye = ImageBox("Eye", {20, 200, 30, 30}, figure->gameObject())->rectTransform();
  Image* after = ImageBox("After", {800, 800, 100, 100});
  GameObject* hidden = Box("Hidden", {0, 0, 50, 50})->gameObject();
  RectTransform* inHidden = ImageBox("InHidden", {0, 0, 10, 10}, hidden)->rectTransform();
  hidden->SetActive(false);
  Canvas::ForceUpdateCanvases();

  DrawList before, changed;
  std::vector<CommandRange> ranges;
  auto since = [&] {
    BuildDrawList(before);
    return UiChanges::visualVersion();
  };
  // Checks the walk since version v against a full build made now.
  auto expectAsAFullBuild = [&](std::uint64_t v, std::vector<CommandRange> expected) {
    ASSERT_TRUE(BuildChangedSubtrees(v, before, changed, ranges));
    EXPECT_EQ(ranges, expected);
    const DrawList now = BuildDrawList();
    ASSERT_EQ(now.commands.size(), before.commands.size());
    std::vector<bool> replaced(now.commands.size(), false);
    std::size_t next = 0;
    for (const CommandRange& r : ranges)
      for (std::size_t i = r.first; i < r.end; ++i, ++next) {
        EXPECT_EQ(changed.commands.at(next), now.commands[i]) << i;
        replaced[i] = true;
      }
    EXPECT_EQ(next, changed.commands.size());
    for (std::size_t i = 0; i < now.commands.size(); ++i)
      if (!replaced[i]) {
        EXPECT_EQ(now.commands[i], before.commands[i]) << i;
      }
  };

  std::uint64_t v = since();  // commands: Panel 0, Figure 1, Eye 2, After 3
  figure->set_anchoredPosition({53.3f, 48.2f});
  expectAsAFullBuild(v, {{1, 3}});

  v = since();
  eye->SetLocalScale({2, 2, 1});
  figure->set_anchoredPosition({40, 41});  // the eye is walked with the figure it lies in
  group->set_alpha(0.8f);                   // and both with the panel
  expectAsAFullBuild(v, {{0, 3}});

  // Walked alone once, the figure is not walked again while it moves within its pixels (a canvas unit
  // is 1.5 pixels under the panel's scale). Each time it is walked, it starts again from there.
  auto snapped = [](const DrawList& list) {
    std::vector<std::array<long, 4>> rects;
    for (const auto& c : list.commands)
      rects.push_back({std::lround(c.rect.x), std::lround(c.rect.y), std::lround(c.rect.w), std::lround(c.rect.h)});
    return rects;
  };
  v = since();
  figure->set_anchoredPosition({40.1f, 41.1f});
  expectAsAFullBuild(v, {{1, 3}});
  auto shown = snapped(BuildDrawList());
  int skipped = 0;
  for (float step = 0.02f; step < 1.5f; step += 0.05f) {
    v = UiChanges::visualVersion();
    figure->set_anchoredPosition({40.1f + step, 41.1f - step / 2});
    ASSERT_TRUE(BuildChangedSubtrees(v, before, changed, ranges));
    const auto now = snapped(BuildDrawList());
    if (ranges.empty()) {
      EXPECT_EQ(now, shown) << step;  // not walked only when nothing snaps differently
      ++skipped;
    }
    shown = now;
  }
  EXPECT_GT(skipped, 5);

  v = since();
  inHidden->set_anchoredPosition({5, 5});  // out of the walk's reach: nothing to compare
  expectAsAFullBuild(v, {});

  v = since();
  group->set_alpha(0);  // the panel's subtree now draws nothing
  EXPECT_FALSE(BuildChangedSubtrees(v, before, changed, ranges));
  group->set_alpha(1);

  v = since();
  figure->set_anchoredPosition({10, 10});
  after->set_color({0, 1, 0, 1});  // a change that names no subtree
  EXPECT_FALSE(BuildChangedSubtrees(v, before, changed, ranges));

  v = since();
  GameObject::Create("Plain");  // no UI, but the walk's plan is found again by the next build
  BuildDrawList();
  figure->set_anchoredPosition({11, 10});
  EXPECT_FALSE(BuildChangedSubtrees(v, before, changed, ranges));

  v = since();
  figure->set_anchoredPosition({12, 10});
  ImageBox("New", {0, 0, 5, 5});  // the hierarchy changed
  EXPECT_FALSE(BuildChangedSubtrees(v, before, changed, ranges));
}

// The record of scoped changes is bounded: a caller that fell too far behind is told so.
TEST_F(DrawListTest, ScopedChangesReachBackOnlySoFar) {
  RectTransform* box = ImageBox("Box", {0, 0, 10, 10})->rectTransform();
  const auto start = UiChanges::visualVersion();
  for (int i = 1; i <= 300; ++i) box->set_anchoredPosition({float(i), 0});
  EXPECT_FALSE(UiChanges::ScopedChangesSince(start));
  const auto recent = UiChanges::ScopedChangesSince(UiChanges::visualVersion() - 3);
  ASSERT_TRUE(recent);
  ASSERT_EQ(recent->size(), 3u);
  EXPECT_EQ(recent->front().object, box->gameObject());
  box->gameObject()->AddComponent<Image>()->set_color({1, 1, 1, 1});
  EXPECT_FALSE(UiChanges::ScopedChangesSince(UiChanges::visualVersion() - 1));
  EXPECT_EQ(UiChanges::ScopedChangesSince(UiChanges::visualVersion())->size(), 0u);
}

}  // namespace
}  // namespace ombrix::testing
