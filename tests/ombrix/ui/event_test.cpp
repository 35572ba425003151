// Pointer events end to end: engine input, raycast, dispatch to buttons, scroll views, triggers,
// sliders and input fields, and the automation hooks.
#include "ombrix/core/automation_targets.h"
#include "ombrix/ui/event_trigger.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/slider.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_changes.h"
#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

class EventTest : public UiFixture {
 protected:
  Button* MakeButton(const std::string& name, Rect r, int* clicks, GameObject* parent = nullptr) {
    auto* image = ImageBox(name, r, parent);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
};

TEST_F(EventTest, ClickReachesEnabledButtonOnlyAndTopmostWins) {
  int under = 0, over = 0, disabled = 0;
  MakeButton("Under", {100, 100, 300, 200}, &under);
  MakeButton("Over", {200, 150, 300, 200}, &over);
  MakeButton("Disabled", {600, 600, 200, 200}, &disabled)->set_interactable(false);

  Tap({150, 150});  // only Under
  Tap({350, 250});  // both: Over was created later, so it is drawn on top
  Tap({700, 700});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(disabled, 0);

  Down({150, 150});
  Up({900, 900});  // released elsewhere: no click
  EXPECT_EQ(under, 1);
}

TEST_F(EventTest, StateColoursTintTheTargetImage) {
  int clicks = 0;
  Button* button = MakeButton("B", {0, 0, 200, 200}, &clicks);
  ColorBlock colors;
  colors.normalColor = {0.2f, 0.3f, 0.4f, 1};
  colors.highlightedColor = colors.normalColor;  // the pointer rests over it from the start
  colors.pressedColor = {0, 0.66f, 1, 1};
  colors.disabledColor = {0.15f, 0.2f, 0.26f, 0.6f};
  colors.fadeDuration = 0.1f;
  button->set_colors(colors);
  auto* image = button->GetComponent<Image>();
  EXPECT_EQ(image->tint(), colors.normalColor);  // set at once before the control runs
  engine.Step();
  Down({50, 50});  // fades in 0.1 s: one step of 1/60 s is a sixth of the way
  EXPECT_NEAR(image->tint().g, 0.3f + (0.66f - 0.3f) / 6, 1e-4);
  engine.RunFrames(5);
  EXPECT_EQ(image->tint(), colors.pressedColor);
  Up({50, 50});
  colors.fadeDuration = 0;
  button->set_colors(colors);
  button->set_interactable(false);
  EXPECT_EQ(image->tint(), colors.disabledColor);
}

// Before any pointer event there is no pointer to hover with (a window the mouse never entered), so a
// control at the origin stays unlit however the UI moves, until the pointer comes.
TEST_F(EventTest, APointerNeverSeenHoversNothingUntilItMoves) {
  int clicks = 0;
  Button* button = MakeButton("B", {0, 0, 200, 200}, &clicks);
  ColorBlock colors;
  colors.highlightedColor = {1, 0.5f, 0, 1};
  colors.fadeDuration = 0;
  button->set_colors(colors);
  auto* image = button->GetComponent<Image>();
  for (float x : {0.0f, -10.0f, -20.0f}) {  // the origin stays inside it
    button->GetComponent<RectTransform>()->set_anchoredPosition({x, 0});
    engine.Step();
  }
  EXPECT_EQ(image->tint(), colors.normalColor);
  Move({50, 50});
  EXPECT_EQ(image->tint(), colors.highlightedColor);
}

// What is under a still pointer is tested again when a control moves under it, by itself or with its
// parent, but not on the frames of a fade or of a sway of pictures that take no pointer events.
TEST_F(EventTest, AControlMovingUnderAStillPointerHoversWhileFadesAndPictureSwaysTestNothing) {
  Image* picture = ImageBox("Picture", {0, 0, 200, 200});
  picture->set_raycastTarget(false);
  auto* group = picture->gameObject()->AddComponent<CanvasGroup>();
  Image* holder = ImageBox("Holder", {400, 0, 400, 400});
  holder->set_raycastTarget(false);
  int clicks = 0;
  Button* button = MakeButton("B", {0, 0, 200, 200}, &clicks, holder->gameObject());
  ColorBlock colors;
  colors.highlightedColor = {1, 0.5f, 0, 1};
  colors.fadeDuration = 0;
  button->set_colors(colors);
  auto* image = button->GetComponent<Image>();
  Move({50, 50});
  const std::uint64_t hits = UiChanges::hitVersion();
  for (float x : {0.0f, 5.0f, 10.0f}) {
    picture->rectTransform()->set_anchoredPosition({x, 0});
    group->set_alpha(1 - x / 20);
    engine.Step();
  }
  EXPECT_EQ(UiChanges::hitVersion(), hits);
  EXPECT_EQ(image->tint(), colors.normalColor);
  holder->rectTransform()->set_anchoredPosition({0, 0});  // brings the button under the pointer
  engine.Step();
  EXPECT_EQ(image->tint(), colors.highlightedColor);
  image->rectTransform()->set_anchoredPosition({300, 0});  // and away
  engine.Step();
  EXPECT_EQ(image->tint(), colors.normalColor);
}

// Whether an object's subtree holds a pointer target is remembered between its moves, so the answer
// must follow each way the subtree can gain or lose one.
TEST_F(EventTest, AMoveTestsHitsAgainOnlyWhileItsSubtreeHoldsATarget) {
  Image* holder = ImageBox("Holder", {0, 0, 400, 400});
  holder->set_raycastTarget(false);
  Image* child = ImageBox("Child", {0, 0, 100, 100}, holder->gameObject());
  child->set_raycastTarget(false);
  Image* elsewhere = ImageBox("Elsewhere", {500, 0, 100, 100});
  float x = 0;
  auto moveTestsHits = [&] {
    const std::uint64_t hits = UiChanges::hitVersion();
    holder->rectTransform()->set_anchoredPosition({x += 1, 0});
    return UiChanges::hitVersion() != hits;
  };
  EXPECT_FALSE(moveTestsHits());
  child->set_raycastTarget(true);
  EXPECT_TRUE(moveTestsHits());
  child->set_raycastTarget(false);
  EXPECT_FALSE(moveTestsHits());
  elsewhere->gameObject()->SetParent(child->gameObject());
  EXPECT_TRUE(moveTestsHits());
  elsewhere->gameObject()->SetParent(nullptr);
  EXPECT_FALSE(moveTestsHits());
  Image* added = ImageBox("Added", {0, 0, 10, 10}, child->gameObject());
  EXPECT_TRUE(moveTestsHits());
  Destroy(added);
  engine.Step();
  EXPECT_FALSE(moveTestsHits());
}

TEST_F(EventTest, CanvasGroupThatBlocksNoRaycastsLetsClicksThroughAndOneNotInteractableDisables) {
  int back = 0, front = 0;
  MakeButton("Back", {0, 0, 400, 400}, &back);
  Button* frontButton = MakeButton("Front", {0, 0, 400, 400}, &front);
  auto* group = frontButton->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Tap({100, 100});
  EXPECT_EQ(back, 1);
  group->blocksRaycasts = true;
  group->interactable = false;
  Tap({100, 100});
  EXPECT_EQ(front, 0);
  EXPECT_EQ(back, 1);
}

TEST_F(EventTest, AButtonThatIsNotInteractableAnswersAClickWithItsRefusalOnly) {
  int clicks = 0, refusals = 0;
  Button* button = MakeButton("Grey", {0, 0, 400, 400}, &clicks);
  button->onRefusedClick.AddListener([&refusals] { ++refusals; });
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(refusals, 0);
  button->set_interactable(false);
  Tap({100, 100});
  EXPECT_TRUE(button->AnswersClick());
  EXPECT_TRUE(button->Press());  // automation and keyboard see the same
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(refusals, 2);
  // A canvas group that takes interaction away, or an inactive button, stays silent.
  auto* group = button->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({100, 100});
  EXPECT_FALSE(button->AnswersClick());
  EXPECT_FALSE(button->Press());
  group->interactable = true;
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(refusals, 2);
}

class ScrollTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    view = ImageBox("Scroll", {0, 400, 1080, 1000})->GetComponent<RectTransform>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* viewport = CreateUiObject("Viewport", view->gameObject())->GetComponent<RectTransform>();
    viewport->Stretch();
    viewport->gameObject()->AddComponent<RectMask2D>();
    viewport->gameObject()->AddComponent<Image>()->set_color({0, 0, 0, 0});
    content = CreateUiObject("Content", viewport->gameObject())->GetComponent<RectTransform>();
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 3000});
    scroll->set_content(content);
    scroll->set_viewport(viewport);
    scroll->scrollSensitivity = 28;
    MakeButton("Item", {0, 2500, 1080, 200}, &clicks, content->gameObject());
  }
  RectTransform *view = nullptr, *content = nullptr;
  ScrollRect* scroll = nullptr;
  int clicks = 0;
};

TEST_F(ScrollTest, DragPastThresholdScrollsAndCancelsTheClickOfTheControlUnderIt) {
  Down({500, 1000});  // on the item (canvas y 400 + 1000 - 500 = 900 .. 1100)
  Move({500, 1005});  // under the 10-pixel threshold
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  Move({500, 1020});  // the drag begins here
  Move({500, 1220});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
  Up({500, 1220});
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(scroll->velocity().y, 0);  // inertia carries it on, then stops
  engine.RunSeconds(5);
  EXPECT_GT(content->anchoredPosition().y, 200);
  EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollTest, MovementIsClampedAtBothEndsAndNormalizedPositionMapsThem) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  Down({500, 1000});
  Move({500, 900});  // pulls the content down past its top
  Move({500, 600});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  Up({500, 600});
  EventSystem::QueueScroll({500, 1000}, {0, -100});  // far past the bottom
  engine.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2000);  // content 3000 in a view of 1000
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  engine.RunFrames(10);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2000);
  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000);
}

TEST_F(ScrollTest, AutomationClickScrollsTheItemIntoSightFirst) {
  EXPECT_EQ(AutomationTargets::Click("Item"), std::nullopt);  // in sight: nothing moves
  engine.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  MakeButton("Last", {0, 200, 1080, 200}, &clicks, content->gameObject());  // 1300 below the view's middle
  EXPECT_EQ(AutomationTargets::Click("Last"), std::nullopt);
  engine.Step();
  EXPECT_EQ(clicks, 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2000);  // as far as the content goes
}

TEST_F(ScrollTest, WheelMovesBySensitivityPerStep) {
  EventSystem::QueueScroll({500, 1000}, {0, -2});  // two steps down
  engine.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 56);
  EventSystem::QueueScroll({500, 1000}, {0, 5});
  engine.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);  // clamped at the top
}

TEST_F(EventTest, EventTriggerGetsPointerDownAndDragWithPositions) {
  auto* trigger = ImageBox("Overlay", {500, 1500, 480, 320})->gameObject()->AddComponent<EventTrigger>();
  std::vector<Vector2> downs, drags;
  trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& d) { downs.push_back(d.position); });
  trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData& d) { drags.push_back(d.position); });
  Down({600, 1600});
  Move({580, 1580});
  Move({560, 1560});
  Up({560, 1560});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0], (Vector2{600, 1600}));
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[1], (Vector2{560, 1560}));
}

TEST_F(EventTest, SliderFollowsPointerFromDownWithoutThreshold) {
  auto* track = ImageBox("Slider", {100, 100, 800, 50});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  auto* fill = CreateUiObject("Fill", track->gameObject())->GetComponent<RectTransform>();
  fill->Stretch();
  slider->set_fillRect(fill);
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Down({300, 120});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  Move({1000, 120});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
  Up({1000, 120});
  EXPECT_EQ(values, (std::vector<float>{0.25f, 1}));
}

TEST_F(EventTest, InputFieldTakesKeyboardWhileSelectedAndAutomationTypesAndClicksByName) {
  auto* box = ImageBox("CodeInput", {100, 100, 600, 80});
  auto* field = box->gameObject()->AddComponent<InputField>();
  auto* label = CreateUiObject("Text", box->gameObject())->AddComponent<Text>();
  auto* placeholder = CreateUiObject("Placeholder", box->gameObject())->AddComponent<Text>();
  placeholder->set_text("请输入");
  field->set_textComponent(label);
  field->set_placeholder(placeholder);
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  EventSystem::QueueText("lost");  // nothing selected yet
  engine.Step();
  Tap({200, 120});
  EXPECT_TRUE(field->isFocused());
  EventSystem::QueueText("码ab");
  EventSystem::QueueKey(EventSystem::Key::Backspace);
  engine.Step();
  EXPECT_EQ(field->text(), "码a");
  EXPECT_EQ(label->text(), "码a");
  EXPECT_FALSE(placeholder->enabled());
  EventSystem::QueueKey(EventSystem::Key::Backspace);
  EventSystem::QueueKey(EventSystem::Key::Backspace);
  EventSystem::QueueKey(EventSystem::Key::Return);
  engine.Step();
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{""}));

  EXPECT_EQ(AutomationTargets::Type("CodeInput", "QUILLMOSS7"), std::nullopt);
  EXPECT_EQ(field->text(), "QUILLMOSS7");
  EXPECT_EQ(ended.back(), "QUILLMOSS7");
  EXPECT_EQ(AutomationTargets::Type("Nowhere", "x"), "no active UI object named 'Nowhere'");

  EXPECT_EQ(AutomationTargets::Click("CodeInput"), std::nullopt);
  engine.Step();
  EXPECT_TRUE(field->isFocused());
  box->gameObject()->SetActive(false);
  EXPECT_EQ(AutomationTargets::Click("CodeInput"), "no active UI object named 'CodeInput'");
}

// "click NAME" taps the centre of the object through the pointer, so the press is the interface's (no
// battle tap) and whatever a player could not press there is refused with the reason.
TEST_F(EventTest, AutomationClickTapsTheCentreOfTheObjectThroughThePointer) {
  int go = 0, cover = 0, away = 0, off = 0;
  MakeButton("Go", {0, 600, 100, 100}, &go);
  MakeButton("Covered", {300, 600, 200, 200}, &cover);
  MakeButton("Sheet", {350, 650, 100, 100}, &cover);  // drawn later: over the centre of Covered
  MakeButton("Away", {500, 1000, 100, 100}, &away)->set_interactable(false);
  MakeButton("Off", {1000, 100, 200, 100}, &off);  // centre at x 1100 on a 1080 screen
  ImageBox("Plain", {700, 100, 100, 100});
  struct {
    const char* name;
    std::optional<std::string> error;
  } cases[] = {
      {"Go", std::nullopt},
      {"Covered", "'Covered' is covered by 'Sheet' at (400, 1220)"},
      {"Away", "'Away' is not interactable"},
      {"Off", "'Off' is off the screen: its centre (1100, 1770) lies outside the 1080x1920 screen"},
      {"Plain", "'Plain' takes no clicks"},
      {"Nowhere", "no active UI object named 'Nowhere'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = go;
    EXPECT_EQ(AutomationTargets::Click(c.name), c.error);
    EXPECT_EQ(go, before);  // nothing acts before the frame runs the pointer path
    engine.Step();
    EXPECT_EQ(EventSystem::PressTakenThisFrame(), !c.error);
  }
  EXPECT_EQ(go, 1);
  EXPECT_EQ(cover + away + off, 0);
}

TEST_F(EventTest, ToggleFlipsAndShowsItsCheckMark) {
  auto* bg = ImageBox("DebugToggle", {0, 0, 48, 48});
  auto* check = ImageBox("Checkmark", {0, 0, 20, 20}, bg->gameObject());
  auto* toggle = bg->gameObject()->AddComponent<Toggle>();
  toggle->set_graphic(check);
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Tap({30, 30});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(check->tint().a, 0);
  Tap({30, 30});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(check->tint().a, 1);
}

}  // namespace
}  // namespace ombrix::testing
