// Event trigger entries.
#include "ombrix/ui/event_trigger.h"

namespace ombrix {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener) {
  for (auto& entry : triggers)
    if (entry.eventID == type) return entry.callback.AddListener(std::move(listener));
  // Reached only when no entry has this type.
  triggers.push_back({type, {}});
  triggers.back().callback.AddListener(std::move(listener));
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
  // Runs each matching entry, since the public vector may hold several of one type; AddListener
  // extends only the first.
  for (auto& entry : triggers)
    if (entry.eventID == type) entry.callback.Invoke(data);
}

}  // namespace ombrix
