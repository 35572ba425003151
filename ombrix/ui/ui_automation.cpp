// Automation's "click NAME" and "type NAME TEXT": the named active object's control acts as if the
// player had used it. Errors name the object and say why nothing happened.
#include "ombrix/core/automation_targets.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/selectable.h"

namespace ombrix {
namespace {

AutomationTargets::Result Click(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  if (!object) return "no active UI object named '" + name + "'";
  if (auto* button = object->GetComponent<Button>())
    return button->Press() ? std::nullopt : AutomationTargets::Result("'" + name + "' is not interactable");
  if (auto* toggle = object->GetComponent<Toggle>())
    return toggle->Press() ? std::nullopt : AutomationTargets::Result("'" + name + "' is not interactable");
  GameObject* owner = nullptr;
  if (auto* handler = FindHandlerInHierarchy<IPointerClickHandler>(object, &owner); handler && owner == object) {
    PointerEventData data;
    data.pointerPress = object;
    handler->OnPointerClick(data);
    return std::nullopt;
  }
  return "'" + name + "' takes no clicks";
}

AutomationTargets::Result Type(const std::string& name, const std::string& text) {
  GameObject* object = GameObject::Find(name);
  if (!object) return "no active UI object named '" + name + "'";
  auto* field = object->GetComponent<InputField>();
  if (!field) return "'" + name + "' is not a text input";
  if (!field->TypeText(text)) return "'" + name + "' is not interactable";
  return std::nullopt;
}

}  // namespace

void InstallUiAutomation() {
  AutomationTargets::SetClickHandler(Click);
  AutomationTargets::SetTypeHandler(Type);
}

}  // namespace ombrix
