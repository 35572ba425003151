// Canvas bookkeeping, scaling and the Layout stage hook.
#include "ombrix/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "ombrix/core/engine.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// Tracks the enabled canvases, fits root canvases to the screen and reruns layout only when its
// inputs changed. Enabling a canvas adds it to this registry and hooks the Layout stage; the hook
// compares the layout version, screen size and safe area with the last pass before calling
// ForceUpdateCanvases. A change to the registry must also raise registry_version, or AllCanvases
// keeps serving its cached list. The functions at the end map between screen pixels and canvas
// units through the root canvas's scale.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
// Starts above SortedRoots' 0, so the first AllCanvases call builds the list.
std::uint64_t registry_version = 1;

// The root canvases in drawing order as last sorted, and what they were sorted from: several callers
// ask every frame, and the canvases and their orders almost never change.
struct SortedRoots {
  std::uint64_t registryVersion = 0, structureVersion = 0;
  std::vector<int> orders;  // each registered canvas's sortingOrder, in registry order
  std::vector<Canvas*> roots;
};

// sortingOrder is a plain field that announces no change, so the values are compared. The lists
// must be equally long; AllCanvases ensures that by checking the registry version first.
bool OrdersChanged(const std::vector<int>& orders) {
  const auto& registry = Registry();
  for (std::size_t i = 0; i < registry.size(); ++i)
    if (registry[i]->sortingOrder != orders[i]) return true;
  return false;
}

struct UpdateState {
  std::uint64_t layoutVersion = 0;
  // Impossible sizes, so the first check always runs a layout pass.
  int width = -1, height = -1;
  Rect safeArea{-1, -1, -1, -1};
};
UpdateState& LastUpdate() {
  static UpdateState state;
  return state;
}

// Only enabled canvases above count: under a disabled one, a canvas is still a root.
bool IsRootCanvas(const Canvas* canvas) {
  for (auto* p = canvas->gameObject()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

}  // namespace

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Mixing logarithms lets opposite changes cancel. For reference 800x600 on a 1600x300 screen the
  // logs are 1 and -1; an even match gives 0, so scale 1, where averaging 2 and 0.5 would give
  // 1.25.
  double logW = std::log2(double(screenWidth) / referenceResolution.x);
  double logH = std::log2(double(screenHeight) / referenceResolution.y);
  double mix = logW + (logH - logW) * std::clamp(double(matchWidthOrHeight), 0.0, 1.0);
  return static_cast<float>(std::pow(2.0, mix));
}

Rect CanvasScaler::LetterboxArea(Rect safeArea) const {
  const Vector2 ref = referenceResolution;
  if (ref.x <= 0 || ref.y <= 0 || safeArea.width <= 0 || safeArea.height <= 0) return safeArea;
  // The smaller ratio makes the whole picture fit. Reference 800x600 in a 1000x600 area gives
  // scale 1 and a 100 pixel margin left and right.
  const float scale = std::min(safeArea.width / ref.x, safeArea.height / ref.y);
  const float w = ref.x * scale, h = ref.y * scale;
  // Whole-pixel margins, so the picture's edges stay crisp.
  return {safeArea.x + std::round((safeArea.width - w) / 2), safeArea.y + std::round((safeArea.height - h) / 2), w, h};
}

std::optional<Rect> Canvas::letterboxArea() const {
  auto* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled() || !scaler->letterbox ||
      scaler->uiScaleMode != CanvasScaler::ScaleMode::ScaleWithScreenSize)
    return std::nullopt;
  return scaler->LetterboxArea(Screen::safeArea());
}

float Canvas::scaleFactor() const {
  auto* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.f;
  // The letterbox keeps the reference's proportions, so the width alone gives the scale. Without a
  // usable reference width, ScaleFor decides.
  if (auto area = letterboxArea(); area && scaler->referenceResolution.x > 0) return area->width / scaler->referenceResolution.x;
  return scaler->ScaleFor(Screen::width(), Screen::height());
}

// Outside the picture of one such canvas is enough. Canvases without a GraphicRaycaster are passed
// over.
bool Canvas::IsOnLetterboxBars(Vector2 screenPoint) {
  for (auto* canvas : AllCanvases())
    if (auto area = canvas->letterboxArea(); area && canvas->GetComponent<GraphicRaycaster>() && !area->Contains(screenPoint))
      return true;
  return false;
}

// UpdateRootRect uses the RectTransform without a null check, so it has to exist before OnEnable.
void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() {
  Registry().push_back(this);
  ++registry_version;
  UpdateRootRect();
  UiChanges::MarkLayout();
  // Each enabled canvas adds its own hook; the first to run after a change does the work, and the
  // others find nothing new.
  if (auto* engine = Engine::Current())
    stage_id_ = engine->AddStage(LoopStage::Layout, [] { Canvas::UpdateCanvasesIfChanged(); });
}

void Canvas::OnDisable() {
  std::erase(Registry(), this);
  // The cached roots are raw pointers; raising the version keeps AllCanvases from handing out this
  // canvas after it is disabled.
  ++registry_version;
  if (auto* engine = Engine::Current(); engine && stage_id_) engine->RemoveStage(stage_id_);
  stage_id_ = 0;
  UiChanges::MarkLayout();
}

void Canvas::UpdateRootRect() {
  float scale = scaleFactor();
  if (scale <= 0) scale = 1;
  const Rect area = letterboxArea().value_or(Rect{0, 0, float(Screen::width()), float(Screen::height())});
  // Pixels divided by scale are canvas units: a 1600x1200 screen at scale 2 gives an 800x600 root.
  GetComponent<RectTransform>()->SetRootRect({area.x / scale, area.y / scale, area.width / scale, area.height / scale});
}

// The reference is to a shared list that a later call may rebuild, so copy it if canvases can
// change while you iterate.
const std::vector<Canvas*>& Canvas::AllCanvases() {
  static SortedRoots sorted;
  // Root or not follows the hierarchy and the canvases' enabled flags, which the structure version covers.
  if (sorted.registryVersion == registry_version && sorted.structureVersion == GameObject::structureVersion() &&
      !OrdersChanged(sorted.orders))
    return sorted.roots;
  sorted.registryVersion = registry_version;
  sorted.structureVersion = GameObject::structureVersion();
  sorted.orders.clear();
  sorted.roots.clear();
  for (auto* c : Registry()) {
    sorted.orders.push_back(c->sortingOrder);
    if (IsRootCanvas(c)) sorted.roots.push_back(c);
  }
  // Canvases with equal orders keep registry order, so the one enabled last comes last.
  std::stable_sort(sorted.roots.begin(), sorted.roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return sorted.roots;
}

void Canvas::ForceUpdateCanvases() {
  const std::vector<Canvas*> canvases = AllCanvases();  // a copy: a layout pass may add or remove canvases
  for (auto* canvas : canvases) {
    // The root's size must be set first, since the layout below is computed within it.
    canvas->UpdateRootRect();
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetComponent<RectTransform>());
  }
  auto& last = LastUpdate();
  // Read after the passes, so changes they mark themselves do not cause another pass next time.
  last.layoutVersion = UiChanges::layoutVersion();
  last.width = Screen::width();
  last.height = Screen::height();
  last.safeArea = Screen::safeArea();
}

void Canvas::UpdateCanvasesIfChanged() {
  const auto& last = LastUpdate();
  if (last.layoutVersion == UiChanges::layoutVersion() && last.width == Screen::width() &&
      last.height == Screen::height() && last.safeArea == Screen::safeArea())
    return;
  ForceUpdateCanvases();
}

void CanvasGroup::set_alpha(float a) {
  a = std::clamp(a, 0.f, 1.f);
  // Setting the same opacity again marks nothing as changed; the clamp comes first, so 1.5 on an
  // opaque group also stops here.
  if (alpha_ == a) return;
  alpha_ = a;
  // Hit tests ignore opacity: a pulsing or fading group hovers the same.
  if (gameObject()) UiChanges::MarkLooksWithin(gameObject(), false);
  else UiChanges::MarkLooksOnly();
}

void RectMask2D::OnEnable() { UiChanges::MarkLayout(); }
void RectMask2D::OnDisable() { UiChanges::MarkLayout(); }

// Keeps overwriting `found` on the way up, so the topmost enabled canvas wins, the object's own
// included. Null when there is none.
Canvas* RootCanvasOf(const GameObject* object) {
  Canvas* found = nullptr;
  for (auto* o = object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

Vector2 ScreenToCanvasPoint(const GameObject* object, Vector2 screenPoint) {
  Canvas* canvas = RootCanvasOf(object);
  float scale = canvas ? canvas->scaleFactor() : 1.f;
  // At scale 2, pixel (300, 200) becomes (150, 100). Without a canvas or a positive scale the
  // point stays as it is.
  return screenPoint * (1.f / (scale > 0 ? scale : 1.f));
}

std::optional<Rect> ScreenRectOf(const GameObject* object) {
  Canvas* canvas = RootCanvasOf(object);
  auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!canvas || !rect) return std::nullopt;
  std::vector<const RectTransform*> chain;  // the object up to its canvas
  for (auto* o = object; o; o = o == canvas->gameObject() ? nullptr : o->parent())
    if (auto* r = o->GetComponent<RectTransform>()) chain.push_back(r);
  UiScaling scaling;
  // The chain was gathered from the object upward, so it is walked backwards to combine scaling
  // from the canvas down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) scaling = scaling.Then(**it);
  const Rect world = scaling.Apply(rect->worldRect());
  const float scale = canvas->scaleFactor();
  return Rect{world.x * scale, world.y * scale, world.width * scale, world.height * scale};
}

// True means the point could be converted, not that it lies inside the rectangle. `local` may be
// null.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2* local) {
  if (!rect || !rect->gameObject() || !RootCanvasOf(rect->gameObject())) return false;
  Vector2 point = ScreenToCanvasPoint(rect->gameObject(), screenPoint);
  if (local) *local = rect->CanvasToLocal(point);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  if (!rect || !rect->gameObject() || !RootCanvasOf(rect->gameObject())) return false;
  return rect->worldRect().Contains(ScreenToCanvasPoint(rect->gameObject(), screenPoint));
}

Rect IntersectRects(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not overlap give a negative extent, cut to 0: x spans 0..10 and 20..25
  // yield width 0 at x = 20.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// One enabled, non-interactable group on the object or above it blocks; a group further down
// cannot allow it again.
bool GroupsAllowInteraction(const GameObject* object) {
  for (auto* o = object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

}  // namespace ombrix
