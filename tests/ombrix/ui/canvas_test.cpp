// The root canvases in drawing order, and a letterboxed canvas: the reference's shape fitted whole and
// centred in the safe area of any screen, nothing drawn or hit on the bars, and a press on the bars is
// the interface's (not the scene's).
#include "ombrix/ui/canvas.h"

#include "ombrix/ui/draw_list.h"
#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

using RootCanvasesTest = UiFixture;

// The list is kept between calls, so it must follow everything it is drawn from, a sorting order set
// as a plain field after the list was read included.
TEST_F(RootCanvasesTest, FollowSortingOrdersNestingAndDestruction) {
  Canvas* first = canvas;
  Canvas* second = AddScreenCanvas(CreateUiObject("Second", nullptr), {1080, 1920}).canvas;
  using Roots = std::vector<Canvas*>;
  EXPECT_EQ(Canvas::AllCanvases(), (Roots{first, second}));  // equal orders: creation order
  first->sortingOrder = 5;
  EXPECT_EQ(Canvas::AllCanvases(), (Roots{second, first}));
  second->gameObject()->SetParent(first->gameObject());  // nested: drawn with its root
  EXPECT_EQ(Canvas::AllCanvases(), (Roots{first}));
  second->gameObject()->SetParent(nullptr);
  EXPECT_EQ(Canvas::AllCanvases(), (Roots{second, first}));
  Destroy(second->gameObject());
  engine.Step();
  EXPECT_EQ(Canvas::AllCanvases(), (Roots{first}));
}

class LetterboxTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvasObject->GetComponent<CanvasScaler>()->letterbox = true;
    // Wider and taller than the canvas, as backdrops are: only the letterboxed part may show.
    backdrop = ImageBox("Backdrop", {-500, -500, 2080, 2920});
    backdrop->set_raycastTarget(false);
  }
  Rect RootRect() const { return canvasObject->GetComponent<RectTransform>()->worldRect(); }
  Image* backdrop = nullptr;
};

TEST_F(LetterboxTest, TheReferenceFitsWholeAndCentredInTheSafeAreaOfAnyScreen) {
  struct {
    int width, height;
    Rect safeArea;  // none given: the whole screen
    Rect area;      // where the canvas lies, pixels from the bottom-left
  } cases[] = {
      {1080, 1920, {}, {0, 0, 1080, 1920}},
      {1280, 720, {}, {438, 0, 405, 720}},  // landscape: bars left and right
      {360, 640, {}, {0, 0, 360, 640}},
      {400, 900, {}, {0, 94, 400, 711.111f}},  // taller than 9:16: bars above and below
      {1080, 2400, {0, 100, 1080, 2200}, {0, 240, 1080, 1920}},  // a notch and a home bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    if (c.safeArea.width > 0) Screen::SetSafeArea(c.safeArea);
    Canvas::ForceUpdateCanvases();
    const float scale = canvas->scaleFactor();
    EXPECT_FLOAT_EQ(scale, c.area.width / 1080);
    const Rect root = RootRect();
    EXPECT_FLOAT_EQ(root.width, 1080);
    EXPECT_FLOAT_EQ(root.height, 1920);
    EXPECT_NEAR(root.x * scale, c.area.x, 0.01f);
    EXPECT_NEAR(root.y * scale, c.area.y, 0.01f);
    const DrawList list = BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_TRUE(list.commands[0].clip);
    const PixelRect clip = *list.commands[0].clip;  // top-left origin
    EXPECT_NEAR(clip.x, c.area.x, 0.01f);
    EXPECT_NEAR(clip.y, float(c.height) - c.area.y - c.area.height, 0.01f);
    EXPECT_NEAR(clip.w, c.area.width, 0.01f);
  }
}

TEST_F(LetterboxTest, TheBarsShowNothingAndTakePresses) {
  Screen::SetSize(1280, 720);
  backdrop->set_raycastTarget(true);
  engine.Step();
  EXPECT_TRUE(EventSystem::RaycastAll({100, 360}).empty());  // the left bar, over the backdrop's overflow
  EXPECT_FALSE(EventSystem::RaycastAll({640, 360}).empty());
  backdrop->set_raycastTarget(false);
  Down({100, 360});
  EXPECT_TRUE(EventSystem::PressTakenThisFrame());
  Up({100, 360});
  Down({640, 360});  // inside, on nothing: the scene's press
  EXPECT_FALSE(EventSystem::PressTakenThisFrame());
  Up({640, 360});
}

}  // namespace
}  // namespace ombrix::testing
