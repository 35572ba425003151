// Routes pointer events of its object to listeners by event type (pointer down, drag and the rest),
// so code can react to them without a component of its own. Main thread.
#pragma once
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/ui_event.h"

namespace ombrix {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag,
                              EndDrag, Scroll };

class OMBRIX_API EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  struct Entry {
    EventTriggerType eventID;
    UiEvent<PointerEventData&> callback;
  };
  std::vector<Entry> triggers;
  // Adds a listener to the entry of that type, creating the entry when missing.
  void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener);

  void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
  void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }
  void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }
  void OnScroll(PointerEventData& d) override { Fire(EventTriggerType::Scroll, d); }

 private:
  void Fire(EventTriggerType type, PointerEventData& data);
};

}  // namespace ombrix
