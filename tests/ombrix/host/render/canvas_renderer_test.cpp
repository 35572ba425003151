// The SDL renderer against itself and on disk: damage-tracked frames match full redraws pixel for
// pixel while redrawing only what changed, unchanged frames are skipped, and headless screenshots are
// real PNGs.
#include "ombrix/host/canvas_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>
#include <filesystem>

#include "ombrix/core/automation_targets.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/offscreen_renderer.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"
#include "tests/support/offscreen_target.h"
#include "tests/support/sdl_blit_rounding.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

// The picture of the current canvases on a fresh target.
struct Target : dreamweave::testing::OffscreenTarget {
  using OffscreenTarget::OffscreenTarget;
  void Draw() { OffscreenTarget::Draw(BuildDrawList()); }
};

bool SamePixels(const Target& a, const Target& b) { return a.FirstDifferentRow(b) == -1; }

class CanvasRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(StartSdlText(&error)) << error;
    Screen::SetSize(270, 480);
    canvas = CreateUiObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    glow = Add("Glow", {0, 900, 1080, 1000}, {0.1f, 0.15f, 0.24f, 1}, Image::Shape::Ellipse);
    Add("Card", {40, 1500, 1000, 300}, {0.12f, 0.15f, 0.19f, 1}, Image::Shape::RoundedRectangle, 36);
    for (int i = 0; i < 4; ++i) Add("Star" + std::to_string(i), {100.f + 200 * i, 1200, 12, 12}, {1, 1, 1, 0.5f}, Image::Shape::Ellipse);
    auto* label = CreateUiObject("Label", canvas);
    label->GetComponent<RectTransform>()->Stretch(0, 1500, 0, 120);
    auto* text = label->AddComponent<Text>();
    text->set_text("阶段：12");
    text->set_fontSize(64);
    text->set_alignment(TextAnchor::MiddleCenter);
    mover = Add("Mover", {100, 300, 200, 200}, {0.91f, 0.23f, 0.29f, 1}, Image::Shape::RoundedRectangle, 40);
    Canvas::ForceUpdateCanvases();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  Image* Add(const std::string& name, Rect r, Color c, Image::Shape shape, float radius = 0) {
    auto* object = CreateUiObject(name, canvas);
    auto* rt = object->GetComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_anchoredPosition({r.x, r.y});
    rt->set_sizeDelta({r.width, r.height});
    auto* image = object->AddComponent<Image>();
    image->set_color(c);
    image->set_shape(shape);
    image->set_cornerRadius(radius);
    return image;
  }

  Engine engine;
  GameObject* canvas = nullptr;
  Image* glow = nullptr;
  Image* mover = nullptr;
};

// Each step changes the picture one way; after each, the tracked frame must equal a full redraw, and
// the area redrawn must stay within what the step could have touched.
TEST_F(CanvasRendererTest, TrackedFramesMatchFullRedrawsAndRedrawOnlyWhatChanged) {
  Target tracked(270, 480), full(270, 480);
  full.canvas->set_damageTracking(false);
  tracked.Draw();
  const std::int64_t screen = 270 * 480;
  EXPECT_EQ(tracked.canvas->damagedPixels(), screen);  // the first frame is drawn in full
  for (int frame = 1; frame < 70; ++frame) {  // the mover is last: what is under it becomes the backdrop
    mover->rectTransform()->set_anchoredPosition({100.f + float(frame), 300});
    Canvas::ForceUpdateCanvases();
    tracked.Draw();
    full.Draw();
    EXPECT_TRUE(SamePixels(tracked, full));
  }
  EXPECT_EQ(tracked.canvas->backdropCommands(), 7u);  // glow, card, four stars and the label
  auto* label = canvas->FindChild("Label")->GetComponent<Text>();
  auto* star = canvas->FindChild("Star2")->GetComponent<Image>();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::int64_t maxPixels;
  } steps[] = {
      {"nothing", [] {}, 0},
      {"a small shape moves over the others", [&] { mover->rectTransform()->set_anchoredPosition({160, 320}); }, 80 * 80},
      {"it moves again and fades", [&] { mover->rectTransform()->set_anchoredPosition({160, 1200}); mover->set_color({0.91f, 0.23f, 0.29f, 0.5f}); }, 2 * 80 * 80},
      {"it drifts by a tenth of a pixel", [&] { mover->rectTransform()->set_anchoredPosition({160.4f, 1200.4f}); }, 0},
      {"a label's text changes", [&] { label->set_text("阶段：13"); }, 270 * 40},
      {"an outline is added", [&] { label->gameObject()->AddComponent<Outline>(); }, 270 * 40},
      {"the label fades as a whole", [&] { label->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.4f); }, 270 * 40},
      {"it fades by less than an opacity step", [&] { label->GetComponent<CanvasGroup>()->set_alpha(0.401f); }, 0},
      {"a shape goes away", [&] { star->gameObject()->SetActive(false); }, 16 * 16},
      {"a shape comes back", [&] { star->gameObject()->SetActive(true); }, 16 * 16},
      {"the drawing order changes", [&] { mover->gameObject()->SetParent(nullptr); mover->gameObject()->SetParent(canvas); glow->gameObject()->SetParent(nullptr); glow->gameObject()->SetParent(canvas); }, screen},
      {"a change behind everything", [&] { glow->set_color({0.3f, 0.1f, 0.1f, 1}); }, screen},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Canvas::ForceUpdateCanvases();
    tracked.Draw();
    full.Draw();
    EXPECT_TRUE(SamePixels(tracked, full));
    EXPECT_LE(tracked.canvas->damagedPixels(), step.maxPixels);
  }
  EXPECT_EQ(tracked.canvas->backdropCommands(), 0u);  // the glow behind everything changed
  ASSERT_NE(tracked.canvas->textCache(), nullptr);
  // Every step of a fade keeps the outlined picture: three looks of the label, each rasterised once.
  auto* group = label->GetComponent<CanvasGroup>();
  for (float alpha = 0.37f; alpha > 0.f; alpha -= 0.03f) {
    group->set_alpha(alpha);
    tracked.Draw();
    full.Draw();
    EXPECT_TRUE(SamePixels(tracked, full)) << alpha;
  }
  EXPECT_EQ(tracked.canvas->textCache()->rasterisedCount(), 3u);
}

// What opaque shapes drawn later hide is not drawn; the pixels must still be those of the earlier path
// drawing everything (through SDL where its blitter rounds as ours). Opaque shapes only: a faded shape's
// picture rounds its edge alphas differently there.
TEST_F(CanvasRendererTest, WhatOpaqueShapesHideIsSkippedWithTheSamePixels) {
  for (int i = 0; i < 4; ++i) canvas->FindChild("Star" + std::to_string(i))->GetComponent<Image>()->set_color({1, 1, 1, 1});
  Image* lid = Add("Lid", {300, 1400, 600, 420}, {0.2f, 0.6f, 0.3f, 1}, Image::Shape::Ellipse);
  Target skipping(270, 480), earlier(270, 480, false, dreamweave::testing::SdlBlitRoundsAsOurBlend());
  earlier.canvas->set_shapeShortcuts(false);
  const struct {
    const char* what;
    Rect mover, lid;
  } steps[] = {
      {"first frame", {100, 300, 200, 200}, {300, 1400, 600, 420}},
      {"the mover over the glow's edge", {20, 860, 300, 300}, {300, 1400, 600, 420}},
      {"the lid over the card and the label", {20, 860, 300, 300}, {120, 1450, 700, 400}},
      {"both move by a pixel", {24, 864, 300, 300}, {124, 1454, 700, 400}},
      {"the mover under the lid", {200, 1500, 500, 260}, {124, 1454, 700, 400}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    for (auto [image, r] : {std::pair{mover, step.mover}, {lid, step.lid}}) {
      image->rectTransform()->set_anchoredPosition({r.x, r.y});
      image->rectTransform()->set_sizeDelta({r.width, r.height});
    }
    Canvas::ForceUpdateCanvases();
    skipping.Draw();
    earlier.Draw();
    EXPECT_TRUE(SamePixels(skipping, earlier));
  }
}

TEST_F(CanvasRendererTest, UnchangedFramesAreNotRedrawn) {
  Target target(270, 480);
  EXPECT_TRUE(target.canvas->DrawIfChanged());
  engine.RunFrames(3);
  EXPECT_FALSE(target.canvas->DrawIfChanged());
  mover->set_color({0, 1, 0, 1});
  EXPECT_TRUE(target.canvas->DrawIfChanged());
  EXPECT_FALSE(target.canvas->DrawIfChanged());
  Screen::SetSize(270, 481);
  EXPECT_TRUE(target.canvas->DrawIfChanged());
}

// A frame that only moved or faded things is drawn from those alone: a drift inside a pixel or a fade
// inside an opacity step skips the frame, anything more redraws what it changed, over the backdrop or
// not, and the picture always equals a full redraw.
TEST_F(CanvasRendererTest, FramesThatOnlyMoveOrFadeAreDrawnFromWhatMovedOrFaded) {
  auto* group = canvas->FindChild("Label")->AddComponent<CanvasGroup>();
  auto* star = canvas->FindChild("Star1")->GetComponent<Image>();
  RectTransform* moving = mover->rectTransform();
  Target window(270, 480), full(270, 480);
  full.canvas->set_damageTracking(false);
  EXPECT_TRUE(window.canvas->DrawIfChanged());
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  } steps[] = {
      {"the mover drifts inside its pixel", [&] { moving->set_anchoredPosition({101, 300.5f}); }, false},
      {"it crosses a pixel", [&] { moving->set_anchoredPosition({104, 300}); }, true},
      {"it grows inside its pixels", [&] { moving->SetLocalScale({1.001f, 1.001f, 1}); }, false},
      {"the label fades by less than an opacity step", [&] { group->set_alpha(0.999f); }, false},
      {"the label fades", [&] { group->set_alpha(0.5f); }, true},
      {"the mover drifts and a star changes colour",
       [&] {
         moving->set_anchoredPosition({104.5f, 300});
         star->set_color({0, 1, 0, 1});
       },
       true},
      {"the mover moves back", [&] { moving->set_anchoredPosition({100, 300}); }, true},
      {"a shape of the backdrop moves", [&] { star->rectTransform()->set_anchoredPosition({300, 1210}); }, true},
  };
  auto sway = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      moving->set_anchoredPosition({100, 300 + 12 * std::sin(float(frame) / 5)});
      group->set_alpha(0.8f + 0.2f * std::cos(float(frame) / 3));
      Canvas::ForceUpdateCanvases();
      window.canvas->DrawIfChanged();
      full.Draw();
      ASSERT_TRUE(SamePixels(window, full)) << frame;
    }
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (std::string_view(step.what).starts_with("a shape of the backdrop")) {
      sway(80);  // long enough for the shapes under the label to become the backdrop
      ASSERT_GT(window.canvas->backdropCommands(), 1u);
    }
    step.change();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(window.canvas->DrawIfChanged(), step.drawn);
    full.Draw();
    EXPECT_TRUE(SamePixels(window, full));
  }
  EXPECT_EQ(window.canvas->backdropCommands(), 0u);
  sway(40);
}

TEST_F(CanvasRendererTest, HeadlessScreenshotWritesAPngOfTheScreenWithNoDisplay) {
  unsetenv("DISPLAY");
  std::string error;
  auto offscreen = OffscreenRenderer::Create(&error);
  ASSERT_TRUE(offscreen) << error;
  offscreen->InstallAsScreenshotTarget();
  auto path = dreamweave::testing::UniqueTempPath("ombrix-render-test.png");
  std::filesystem::remove(path);
  EXPECT_EQ(AutomationTargets::Screenshot(path.string()), std::nullopt);
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 270);
  EXPECT_EQ(png->h, 480);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB888, 0);
  // The red box's middle: canvas (200, 400) at scale 0.25 is pixel (50, 480 - 100).
  Uint32 middle = static_cast<Uint32*>(rgb->pixels)[(480 - 100) * rgb->pitch / 4 + 50] & 0xFFFFFF;
  EXPECT_EQ(middle, 0xE83B4Au);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(png);
  EXPECT_EQ(AutomationTargets::Screenshot("/nonexistent-folder/x.png").value_or("").rfind("cannot write", 0), 0u);
  offscreen.reset();
  EXPECT_NE(AutomationTargets::Screenshot(path.string()), std::nullopt);  // uninstalled with the renderer
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ombrix
