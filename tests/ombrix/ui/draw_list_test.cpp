// The picture as drawing commands: pixel placement under scaling, fills, group opacity, masks,
// text lines, and the change counter that lets an unchanged frame skip drawing.
#include "ombrix/ui/draw_list.h"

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

}  // namespace
}  // namespace ombrix::testing
