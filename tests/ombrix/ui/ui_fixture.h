// A running engine with a 1080 x 1920 screen and one scaled canvas with a raycaster and an event
// system, plus builders for the objects the UI tests place on it.
#pragma once
#include <gtest/gtest.h>

#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text_layout.h"
#include "ombrix/ui/ui_builders.h"

namespace ombrix::testing {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    TextMeasurer::Set(nullptr);
    canvasObject = CreateUiObject("Canvas", nullptr);
    canvas = AddScreenCanvas(canvasObject, {1080, 1920}).canvas;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // A fixed-size box at a canvas position (lower-left corner), pivot and anchors at the lower left.
  RectTransform* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
    auto* rt = CreateUiObject(name, parent ? parent : canvasObject)->GetComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_anchoredPosition({r.x, r.y});
    rt->set_sizeDelta({r.width, r.height});
    return rt;
  }
  Image* ImageBox(const std::string& name, Rect r, GameObject* parent = nullptr) {
    return Box(name, r, parent)->gameObject()->AddComponent<Image>();
  }
  // One frame with the pointer at p (screen pixels): down, moves and up are queued before it.
  void Down(Vector2 p) {
    Input::QueuePointerDown(p);
    engine.Step();
  }
  void Move(Vector2 p) {
    Input::QueuePointerMove(p);
    engine.Step();
  }
  void Up(Vector2 p) {
    Input::QueuePointerUp(p);
    engine.Step();
  }
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }

  Engine engine{std::make_unique<FixedStepClock>(1.0 / 60)};
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace ombrix::testing
