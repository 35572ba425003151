// Pointer events for the UI: raycasts against the graphics of canvases with a raycaster (topmost hit
// wins), and dispatch of down, up, click, drag and scroll to the first object up the hierarchy that
// handles each. The event system reads the engine's input in the Input stage; a move past the drag
// threshold starts a drag, which goes to the handler found from the pressed object. Main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class Graphic;

struct PointerEventData {
  Vector2 position;       // screen pixels, lower-left origin
  Vector2 delta;          // since the previous event, pixels
  Vector2 pressPosition;  // where the pointer went down
  Vector2 scrollDelta;    // wheel steps, up positive
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;  // object that took the down
  GameObject* pointerDrag = nullptr;   // object that takes drags
  GameObject* rawPointerPress = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
};

class OMBRIX_API IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class OMBRIX_API IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class OMBRIX_API IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class OMBRIX_API IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class OMBRIX_API IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class OMBRIX_API IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class OMBRIX_API IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class OMBRIX_API IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class OMBRIX_API IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
class OMBRIX_API IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
class OMBRIX_API ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; virtual void OnDeselect() = 0; };

// Finds the first enabled component implementing Handler on object or an ancestor.
template <class Handler>
Handler* FindHandlerInHierarchy(GameObject* object, GameObject** owner = nullptr) {
  for (auto* o = object; o; o = o->parent()) {
    for (const auto& c : o->components())
      if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled()) {
        if (owner) *owner = o;
        return h;
      }
  }
  return nullptr;
}

class OMBRIX_API EventSystem : public Component {
 public:
  // The enabled event system, or null.
  static EventSystem* current();

  int pixelDragThreshold = 10;

  // Raycast targets under a screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

  // The selected object (an input field takes keyboard text while selected).
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object);

  // Host side: wheel steps at a screen point, and keyboard input for the selected object.
  static void QueueScroll(Vector2 screenPoint, Vector2 steps);
  static void QueueText(const std::string& utf8);
  enum class Key { Backspace, Return, Escape };
  static void QueueKey(Key key);
  // Told of each of these as it is queued (a session recorder listens); empty members are not told.
  struct QueueObserver {
    std::function<void(Vector2 screenPoint, Vector2 steps)> scroll;
    std::function<void(const std::string& utf8)> text;
    std::function<void(Key key)> key;
  };
  static void SetQueueObserver(QueueObserver observer);

  // The Input stage: reads this frame's pointer state and dispatches.
  void Process();
  bool isPointerDown() const { return pressed_; }

  // True when the pointer went down this frame on the interface: on a raycast target (a control, a
  // card, a dimming layer) or on the bars beside a letterboxed canvas. Decided when the press arrives, so the press stays the interface's whatever
  // its handler then did (a close button that hid its own card leaves nothing under the pointer).
  // Game code asks this rather than raycasting again later in the frame.
  static bool PressTakenThisFrame();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPress(Vector2 position);
  void ProcessMove(Vector2 position);
  void ProcessRelease(Vector2 position);
  void ProcessHover(Vector2 position);
  void ProcessScrollAndKeys();
  void ProcessBack();

  // The pointer and the UI's hit version at the last hover hit test.
  struct HoverState {
    Vector2 position{};
    std::uint64_t hits = 0;
    friend bool operator==(const HoverState&, const HoverState&) = default;
  };

  PointerEventData data_;
  HoverState hover_state_;
  bool pressed_ = false;
  Vector2 last_position_{};
  Ref<GameObject> press_;
  Ref<GameObject> drag_;
  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
  int stage_id_ = 0;
  static inline std::int64_t taken_press_frame_ = -1;
};

// Marks the event system as reading the standalone (mouse, touch, keyboard) input.
class OMBRIX_API StandaloneInputModule : public Component {};

// Something that takes typed text while selected (input fields).
class OMBRIX_API ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(EventSystem::Key key) = 0;
};

// Installs the automation hooks "click NAME" and "type NAME TEXT" (idempotent).
OMBRIX_API void InstallUiAutomation();

}  // namespace ombrix
