// Raycasting and pointer event dispatch.
#include "ombrix/ui/event_system.h"

#include <algorithm>
#include <optional>

#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// Enabled event systems in the order they were enabled. The front one is current, so a second one
// stays idle until the first is disabled.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

struct QueuedScroll {
  Vector2 position, steps;
};
struct KeyboardQueue {
  std::vector<QueuedScroll> scrolls;
  std::vector<std::string> texts;  // an empty text stands for a key, in keys at the same index
  std::vector<std::optional<EventSystem::Key>> keys;
};
KeyboardQueue& Queue() {
  static KeyboardQueue queue;
  return queue;
}
EventSystem::QueueObserver& Observer() {
  static EventSystem::QueueObserver observer;
  return observer;
}

// Depth-first in drawing order; later hits are above earlier ones.
void CollectHits(GameObject* object, Vector2 point, std::optional<Rect> clip, UiScaling scaling,
                 std::vector<Graphic*>& hits) {
  if (!object->activeInHierarchy()) return;
  // Such a group takes its whole subtree out of the hit test, not only its own graphic.
  if (auto* group = object->GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts) return;
  auto* rect = object->GetComponent<RectTransform>();
  if (rect) {
    // Scaling and clip are passed by value, so what one child adds never reaches its siblings.
    scaling = scaling.Then(*rect);
    Rect world = scaling.Apply(rect->worldRect());
    if (auto* graphic = object->GetComponent<Graphic>();
        graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget() && world.Contains(point) &&
        (!clip || clip->Contains(point)))
      hits.push_back(graphic);
    // The mask narrows the clip after this object's own graphic was tested, so it limits the
    // children alone. Nested masks leave only their common area.
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled())
      clip = clip ? IntersectRects(*clip, world) : world;
  }
  for (auto* child : object->children()) CollectHits(child, point, clip, scaling, hits);
}

// Calls fn on the first active handler of this very object and does not climb; callers find the
// object with OwnerInHierarchy. A null object is ignored, so a missing target needs no check.
// Returning right after the call means a handler may change the component list without upsetting
// the loop.
template <class Handler, class Fn>
void Send(GameObject* object, Fn&& fn) {
  if (!object) return;
  for (const auto& c : object->components())
    if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled()) {
      fn(*h);
      return;
    }
}

template <class Handler>
GameObject* OwnerInHierarchy(GameObject* object) {
  GameObject* owner = nullptr;
  FindHandlerInHierarchy<Handler>(object, &owner);
  return owner;
}

}  // namespace

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::OnEnable() {
  Systems().push_back(this);
  InstallUiAutomation();
  // Each enabled system registers a stage but only the current one acts, so input is dispatched
  // once a frame.
  if (auto* engine = Engine::Current()) stage_id_ = engine->AddStage(LoopStage::Input, [this] {
    if (current() == this) Process();
  });
}

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  if (auto* engine = Engine::Current(); engine && stage_id_) engine->RemoveStage(stage_id_);
  stage_id_ = 0;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
  // Later canvases draw above earlier ones, and within a canvas the last drawn is on top.
  std::vector<Graphic*> ordered;
  const std::vector<Canvas*>& canvases = Canvas::AllCanvases();
  // Canvases are walked from the top and each one's hits are appended reversed: canvas A drawing
  // a1, a2 below canvas B drawing b1 gives b1, a2, a1. Callers rely on front() being topmost.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (!(*it)->GetComponent<GraphicRaycaster>()) continue;
    float scale = (*it)->scaleFactor();
    // Screen pixels become canvas units: at scale 2, pixel (200, 100) is tested as (100, 50). A
    // scale of zero or less counts as 1, which avoids dividing by zero.
    Vector2 point = screenPoint * (1.f / (scale > 0 ? scale : 1.f));
    std::vector<Graphic*> hits;
    std::optional<Rect> clip;  // a letterboxed canvas takes no hits on its bars
    if ((*it)->letterboxArea()) clip = (*it)->GetComponent<RectTransform>()->worldRect();
    CollectHits((*it)->gameObject(), point, clip, UiScaling{}, hits);
    ordered.insert(ordered.end(), hits.rbegin(), hits.rend());
  }
  return ordered;
}

bool EventSystem::PressTakenThisFrame() {
  // The stamp is compared with the current frame, so the answer lapses by itself and nothing has
  // to reset it.
  return taken_press_frame_ == Time::frameCount() && Input::GetMouseButtonDown(0);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before the handlers run, so a handler that asks for the selection sees the new one, and
  // selecting the same object again from there returns early.
  selected_ = object;
  Send<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
  Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::QueueScroll(Vector2 screenPoint, Vector2 steps) {
  Queue().scrolls.push_back({screenPoint, steps});
  if (Observer().scroll) Observer().scroll(screenPoint, steps);
}
void EventSystem::QueueText(const std::string& utf8) {
  Queue().texts.push_back(utf8);
  Queue().keys.push_back(std::nullopt);
  if (Observer().text) Observer().text(utf8);
}
void EventSystem::QueueKey(Key key) {
  Queue().texts.emplace_back();
  Queue().keys.push_back(key);
  if (Observer().key) Observer().key(key);
}
void EventSystem::SetQueueObserver(QueueObserver observer) { Observer() = std::move(observer); }

void EventSystem::Process() {
  // The real pointer even while the app's input is captured: a modal layer is the topmost canvas and
  // takes every press itself.
  const Input::PointerState pointer = Input::RawPointer();
  Vector2 position = pointer.position;
  if (pointer.down) ProcessPress(position);
  if (pressed_) ProcessMove(position);
  // What is under a pointer that stayed put changes only when something a hit test sees did: a still
  // frame, a fade or a sway of things that take no pointer events skips the hit test. A pointer never
  // seen (a window the mouse has not entered, a phone not yet touched) hovers nothing, however the UI
  // moves.
  const HoverState now{position, UiChanges::hitVersion()};
  if (pointer.seen && !(now == hover_state_)) {
    hover_state_ = now;
    ProcessHover(position);
  }
  if (pointer.up && pressed_) ProcessRelease(position);
  ProcessScrollAndKeys();
  // The back key closes the topmost card in drawing order, also while a modal layer captured the input:
  // that layer's own card lies above the app's, and only a tool's panel lies above it.
  if (Keyboard::RawKeyDown(KeyCode::Escape)) ProcessBack();
}

void EventSystem::ProcessBack() {
  // The edit in progress ends, and the card it sits on (or whichever card is on top) closes.
  Send<ITextInputHandler>(selected_.get(), [](ITextInputHandler& h) { h.OnKey(Key::Escape); });
  Dismissible::DismissTopmost();
}

void EventSystem::ProcessPress(Vector2 position) {
  // Starting afresh drops the last press's drag state and any useDragThreshold a handler turned
  // off.
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = position;
  data_.eligibleForClick = true;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
  data_.pointerEnter = data_.rawPointerPress = hit;
  // Either a hit or a bar stamps the frame; a press on neither stores -1.
  taken_press_frame_ = hit || Canvas::IsOnLetterboxBars(position) ? Time::frameCount() : -1;

  GameObject* press = OwnerInHierarchy<IPointerDownHandler>(hit);
  // An object that handles only clicks is still remembered as pressed, because ProcessRelease
  // compares the click's owner with it.
  if (!press) press = OwnerInHierarchy<IPointerClickHandler>(hit);
  GameObject* selectable = OwnerInHierarchy<ISelectHandler>(hit);
  // A press where nothing is selectable passes null, which clears the selection and so ends an
  // edit.
  if (selectable != selected_.get()) SetSelectedGameObject(selectable);
  GameObject* drag = OwnerInHierarchy<IDragHandler>(hit);

  data_.pointerPress = press;
  data_.pointerDrag = drag;
  Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  Send<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
  press_ = press;
  drag_ = drag;
  pressed_ = true;
  last_position_ = position;
}

void EventSystem::ProcessMove(Vector2 position) {
  data_.delta = position - last_position_;
  data_.position = position;
  last_position_ = position;
  data_.pointerPress = press_.get();
  data_.pointerDrag = drag_.get();
  GameObject* drag = drag_.get();
  if (!drag) return;
  if (!data_.dragging) {
    // Measured straight from the press point, not summed over frames: with a threshold of 10, a
    // move of (6, 8) has length 10 and starts the drag.
    bool past = (position - data_.pressPosition).Length() >= float(pixelDragThreshold);
    if (data_.useDragThreshold && !past) return;
    data_.dragging = true;
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    // When another object takes the drag, such as a list around a pressed button, the pressed one
    // gets its up now. Clearing press_ keeps ProcessRelease from sending a second one.
    if (GameObject* press = press_.get(); press && press != drag) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      press_ = nullptr;
      data_.pointerPress = nullptr;
    }
    data_.eligibleForClick = false;
  }
  // The frame that begins a drag also sends its movement; a pointer held still sends nothing.
  if (!(data_.delta == Vector2{})) Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::ProcessRelease(Vector2 position) {
  data_.position = position;
  GameObject* press = press_.get();
  data_.pointerPress = press;
  Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
  GameObject* clickOwner = OwnerInHierarchy<IPointerClickHandler>(hit);
  // A click needs the topmost object at the release point to lead to the same owner as the press,
  // so sliding from a button's label to its background still clicks.
  if (press && clickOwner == press && data_.eligibleForClick)
    Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (GameObject* drag = drag_.get(); drag && data_.dragging)
    Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  press_ = nullptr;
  drag_ = nullptr;
  data_.dragging = false;
  pressed_ = false;
}

void EventSystem::ProcessHover(Vector2 position) {
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
  GameObject* enter = OwnerInHierarchy<IPointerEnterHandler>(hit);
  GameObject* old = hovered_.get();
  // Moving between children of one handler finds the same owner and sends nothing.
  if (enter == old) return;
  // Hover handlers get a copy, so what they write does not leak into a press in progress.
  PointerEventData data = data_;
  data.position = position;
  Send<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  hovered_ = enter;
  Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ProcessScrollAndKeys() {
  // The queue is taken out first, so whatever a handler queues waits for the next run instead of
  // growing the vectors being walked.
  KeyboardQueue queue = std::move(Queue());
  Queue() = {};
  for (const auto& s : queue.scrolls) {
    auto hits = RaycastAll(s.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
    PointerEventData data;
    data.position = s.position;
    data.scrollDelta = s.steps;
    Send<IScrollHandler>(OwnerInHierarchy<IScrollHandler>(hit), [&](IScrollHandler& h) { h.OnScroll(data); });
  }
  // Keys belong to the app's selected field, which a modal layer covers: they are dropped meanwhile.
  GameObject* selected = Input::isCaptured() ? nullptr : selected_.get();
  // The target was read once before this loop, so keys following a Return do not jump to a newly
  // selected object; an input field without focus drops them.
  for (std::size_t i = 0; i < queue.keys.size(); ++i)
    Send<ITextInputHandler>(selected, [&](ITextInputHandler& h) {
      if (queue.keys[i]) h.OnKey(*queue.keys[i]);
      else h.OnTextInput(queue.texts[i]);
    });
}

}  // namespace ombrix
