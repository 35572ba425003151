// Automation's "click NAME" and "type NAME TEXT". A click presses and releases the pointer at the centre
// of the named object, through the same event path as a player's tap, so a script meets what a player
// meets: a control hidden under a card, off the screen or disabled is refused, with the reason. One in a
// scroll view is first scrolled into sight, as a player would drag it there.
#include <cmath>

#include "ombrix/core/automation_targets.h"
#include "ombrix/core/input.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/ui_dump.h"
#include "ombrix/core/log_quote.h"

namespace ombrix {
namespace {

// The point as a person reads the screen: pixels from the top-left corner.
std::string Where(Vector2 screenPoint) {
  return "(" + std::to_string(std::lround(screenPoint.x)) + ", " +
         std::to_string(std::lround(float(Screen::height()) - screenPoint.y)) + ")";
}

// Scrolls every scroll view around the object, innermost first, to bring the object into sight.
// False when it is in no scroll view.
bool ScrollIntoView(GameObject* object, bool centred) {
  auto* target = object->GetComponent<RectTransform>();
  bool scrolled = false;
  for (auto* o = object->parent(); target && o; o = o->parent())
    if (auto* view = o->GetComponent<ScrollRect>(); view && view->isActiveAndEnabled()) {
      view->ScrollIntoView(*target, centred);
      Canvas::UpdateCanvasesIfChanged();
      scrolled = true;
    }
  return scrolled;
}

// Where a tap on the object would land and what it would hit there, or why it cannot land.
struct Aim {
  Vector2 centre;
  GameObject* hit = nullptr;
  std::optional<std::string> error;
};

Aim AimAt(const std::string& name, GameObject* object) {
  const std::optional<Rect> rect = ScreenRectOf(object);
  if (!rect) return {{}, nullptr, "'" + name + "' is on no canvas"};
  const Vector2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
  if (centre.x < 0 || centre.y < 0 || centre.x >= float(Screen::width()) || centre.y > float(Screen::height()))
    return {centre, nullptr,
            "'" + name + "' is off the screen: its centre " + Where(centre) + " lies outside the " +
                std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " screen"};
  const auto hits = EventSystem::RaycastAll(centre);
  GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
  if (hit && !hit->IsWithin(object))
    return {centre, hit, "'" + name + "' is covered by '" + hit->name() + "' at " + Where(centre)};
  return {centre, hit, std::nullopt};
}

AutomationTargets::Result Click(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  if (!object) return "no active UI object named '" + QuoteForLog(name) + "'";
  Canvas::UpdateCanvasesIfChanged();
  ScrollIntoView(object, false);
  Aim aim = AimAt(name, object);
  // Something over part of a scroll view (a header, a log strip): drag the object to the view's middle.
  if (aim.error && ScrollIntoView(object, true)) aim = AimAt(name, object);
  if (aim.error) return aim.error;
  GameObject* owner = nullptr;
  if (!aim.hit || !FindHandlerInHierarchy<IPointerClickHandler>(aim.hit, &owner) || !object->IsWithin(owner))
    return "'" + name + "' takes no clicks";
  // A grey button that says why it cannot act answers a press; any other disabled control does nothing.
  auto* control = object->GetComponent<Selectable>();
  auto* button = dynamic_cast<Button*>(control);
  if (control && !(button ? button->AnswersClick() : control->IsInteractable()))
    return "'" + QuoteForLog(name) + "' is not interactable";
  Input::QueuePointerDown(aim.centre);
  Input::QueuePointerUp(aim.centre);
  return std::nullopt;
}

AutomationTargets::Result Type(const std::string& name, const std::string& text) {
  GameObject* object = GameObject::Find(name);
  if (!object) return "no active UI object named '" + QuoteForLog(name) + "'";
  auto* field = object->GetComponent<InputField>();
  if (!field) return "'" + name + "' is not a text input";
  if (!field->TypeText(text)) return "'" + QuoteForLog(name) + "' is not interactable";
  return std::nullopt;
}

}  // namespace

void InstallUiAutomation() {
  AutomationTargets::SetClickHandler(Click);
  AutomationTargets::SetTypeHandler(Type);
  AutomationTargets::SetDumpUiHandler(WriteUiDump);
}

}  // namespace ombrix
