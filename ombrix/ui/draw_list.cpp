// Walks the canvases in drawing order, applying group opacity, clipping masks and scales.
#include "ombrix/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// What the walk needs of one UI object, found once: asking every object for the same six or seven
// component types on every frame scanned its cache of answers that many times, and which components
// an object has changes only with the structure version.
struct UiParts {
  GameObject* object;
  RectTransform* rect;
  CanvasGroup* group;
  Image* image;
  Text* text;
  Outline* outline;
  RectMask2D* mask;
  InputField* field;
  std::size_t end;  // one past this object's subtree in the plan
};

// The objects under the root canvases, depth first in drawing order, found again only when the
// structure or the canvases change. An object without a rect transform draws nothing below it, so it
// and its subtree are left out.
struct WalkPlan {
  std::uint64_t structureVersion = 0;
  std::vector<Canvas*> canvases;
  std::vector<UiParts> parts;
  static constexpr std::size_t kNone = SIZE_MAX;
  std::vector<std::size_t> starts;  // each canvas's object in parts, kNone when it has no rect transform
  std::uint64_t generation = 0;  // counts the refreshes: a list built under this plan notes it
  // Each object's place in parts, sorted by object; sorted when first asked for after a refresh, so
  // that frames whose hierarchy changes (a damage number appears) do not pay for it.
  std::vector<std::pair<const GameObject*, std::size_t>> index;
  std::vector<std::size_t> changed;  // BuildChangedSubtrees's, kept for its storage

  void Add(GameObject* object) {
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) return;
    const std::size_t at = parts.size();
    auto* text = object->GetComponent<Text>();
    parts.push_back({object, rect, object->GetComponent<CanvasGroup>(), object->GetComponent<Image>(), text,
                     text ? object->GetComponent<Outline>() : nullptr, object->GetComponent<RectMask2D>(),
                     object->GetComponent<InputField>(), 0});
    for (auto* child : object->children()) Add(child);
    parts[at].end = parts.size();
  }

  WalkPlan& Refreshed() {
    const auto& now = Canvas::AllCanvases();
    if (structureVersion == GameObject::structureVersion() && canvases == now) return *this;
    structureVersion = GameObject::structureVersion();
    canvases = now;
    parts.clear();
    starts.clear();
    for (auto* canvas : canvases) {
      const std::size_t start = parts.size();
      Add(canvas->gameObject());
      starts.push_back(parts.size() > start ? start : kNone);
    }
    ++generation;
    index.clear();
    return *this;
  }

  std::optional<std::size_t> PlaceOf(const GameObject* object) {
    const auto before = [](const auto& entry, const GameObject* o) {
      return std::less<const GameObject*>()(entry.first, o);
    };
    if (index.empty() && !parts.empty()) {
      index.reserve(parts.size());
      for (std::size_t i = 0; i < parts.size(); ++i) index.emplace_back(parts[i].object, i);
      std::sort(index.begin(), index.end(), [&](const auto& a, const auto& b) { return before(a, b.first); });
    }
    const auto it = std::lower_bound(index.begin(), index.end(), object, before);
    if (it == index.end() || it->first != object) return std::nullopt;
    return it->second;
  }

  bool Fresh() const {
    return structureVersion == GameObject::structureVersion() && canvases == Canvas::AllCanvases();
  }

  // The root canvas whose walk reaches part.
  std::size_t CanvasOf(std::size_t part) const {
    for (std::size_t i = 0; i < starts.size(); ++i)
      if (starts[i] != kNone && starts[i] <= part && part < parts[starts[i]].end) return i;
    return kNone;
  }
};

WalkPlan& Plan() {
  static WalkPlan plan;
  return plan;
}

// What a visited object draws with, and what its children inherit. Passed down by reference: copying
// an optional rect and a scaling into every call stalled the walk on their stores.
struct Frame {
  Rect world;         // the object's rect, canvas units
  UiScaling scaling;  // its own and its parents' local scales
  float alpha;        // the groups' opacity down to it
  const PixelRect* clip;  // the masks' area down to it; null: none
};

using Reach = DrawList::WalkNotes::Reach;

// Pixels: far more than the float error a move leaves in a moved rect, far less than a pixel.
constexpr float kSnapMargin = 1e-3f;

// Narrows [lo, hi] to the moves d for which v + d rounds as v does.
void KeepRounded(float v, float& lo, float& hi) {
  const float n = float(std::lround(v));
  lo = std::max(lo, n - 0.5f - v + kSnapMargin);
  hi = std::min(hi, n + 0.5f - v - kSnapMargin);
}

// The same for v's floor.
void KeepFloored(float v, float& lo, float& hi) {
  const float n = std::floor(v);
  lo = std::max(lo, n - v + kSnapMargin);
  hi = std::min(hi, n + 1 - v - kSnapMargin);
}

// No move at all along that axis.
void Freeze(float& lo, float& hi) { lo = 1, hi = -1; }
void Freeze(Reach& r) {
  Freeze(r.left, r.right);
  Freeze(r.up, r.down);
}

// Narrows r to the moves under which cmd, moved with its subtree, snaps as it does now. A move leaves a
// little float error in sizes, which matters only near where they round the other way. A clip moves
// with the subtree only when a mask inside it made the clip.
void KeepSnapped(Reach& r, const DrawCommand& cmd, bool clipMoves) {
  auto nearHalf = [](float v) { return std::fabs(std::fabs(v - std::round(v)) - 0.5f) < kSnapMargin; };
  auto nearWhole = [](float v) { return std::fabs(v - std::round(v)) < kSnapMargin; };
  if (cmd.kind == DrawCommand::Kind::Text) return Freeze(r);  // its line boxes are compared unsnapped
  KeepRounded(cmd.rect.x, r.left, r.right);
  KeepRounded(cmd.rect.y, r.up, r.down);
  if (nearHalf(cmd.rect.w)) Freeze(r.left, r.right);
  if (nearHalf(cmd.rect.h)) Freeze(r.up, r.down);
  if (!cmd.clip || !clipMoves) return;
  KeepFloored(cmd.clip->x, r.left, r.right);
  KeepFloored(cmd.clip->y, r.up, r.down);
  if (nearWhole(cmd.clip->w)) Freeze(r.left, r.right);
  if (nearWhole(cmd.clip->h)) Freeze(r.up, r.down);
}

// Whether the subtree whose reach is then, now in frame f with its corner at corner, draws what it drew:
// along an axis on which its rect and scaling are exactly as they were, every command's coordinates are
// too; along another, the move must stay within the reach.
bool StaysWithin(const Reach& then, const Frame& f, const PixelRect& corner) {
  if (then.alpha != f.alpha || then.scaling.sx != f.scaling.sx || then.scaling.sy != f.scaling.sy) return false;
  const Rect& w = f.world;
  const bool sameX = then.world.x == w.x && then.world.width == w.width && then.scaling.tx == f.scaling.tx;
  const bool sameY = then.world.y == w.y && then.world.height == w.height && then.scaling.ty == f.scaling.ty;
  const float dx = corner.x - then.x, dy = corner.y - then.y;
  return (sameX || (then.left <= dx && dx <= then.right)) && (sameY || (then.up <= dy && dy <= then.down));
}

struct Walker {
  const std::vector<UiParts>& plan;
  DrawList& out;
  float scale;
  float screenHeight;
  std::size_t used = 0;  // commands of this list so far; the slots after them are an earlier list's
  DrawList::WalkNotes* notes = nullptr;  // a full build notes what each subtree drew
  Reach* reach = nullptr;                 // a subtree walked alone notes how far it may move
  const PixelRect* outsideClip = nullptr;  // that subtree's clip from above

  PixelRect ToPixels(Rect r) const {
    return {r.x * scale, screenHeight - (r.y + r.height) * scale, r.width * scale, r.height * scale};
  }

  // The next command, in a slot of the earlier list when there is one: a text's lines keep their
  // storage, so that drawing the same texts again allocates nothing.
  DrawCommand& NextCommand(DrawCommand::Kind kind, const Frame& f, const GameObject* source) {
    if (used == out.commands.size()) out.commands.emplace_back();
    DrawCommand& cmd = out.commands[used++];
    auto lines = std::move(cmd.lines);
    cmd = DrawCommand{};
    cmd.kind = kind;
    if (kind == DrawCommand::Kind::Text) cmd.lines = std::move(lines);
    if (f.clip) cmd.clip = *f.clip;
    cmd.source = source;
    return cmd;
  }

  void AddImage(const Image& image, const Frame& f) {
    Color c = image.drawColor();
    c.a *= f.alpha;
    if (c.a <= 0.f) return;
    Rect world = f.world;
    if (image.type() == Image::Type::Filled) {
      world.width *= image.fillAmount();
      if (world.width <= 0) return;
    }
    DrawCommand& cmd = NextCommand(DrawCommand::Kind::Shape, f, image.gameObject());
    cmd.rect = ToPixels(f.scaling.Apply(world));
    cmd.color = c;
    cmd.shape = image.shape();
    cmd.radius = image.cornerRadius() * scale * std::min(std::fabs(f.scaling.sx), std::fabs(f.scaling.sy));
    if (reach) KeepSnapped(*reach, cmd, f.clip != outsideClip);
  }

  void AddText(const Text& text, const Outline* outline, const Frame& f) {
    Color c = text.drawColor();
    c.a *= f.alpha;
    if (c.a <= 0.f || text.text().empty()) return;
    const Rect& world = f.world;
    const Vector2 size{world.width, world.height};
    const TextBlock& block = text.DrawnLayout(size);
    if (block.lines.empty()) return;
    DrawCommand& cmd = NextCommand(DrawCommand::Kind::Text, f, text.gameObject());
    if (reach) Freeze(*reach);
    cmd.rect = ToPixels(f.scaling.Apply(world));
    cmd.color = c;
    const float textScale = scale * std::fabs(f.scaling.sy);
    cmd.pixelSize = std::max(1, static_cast<int>(std::lround(float(text.ResolvedFontSize(size)) * textScale)));
    cmd.style = text.fontStyle();
    cmd.alignment = text.alignment();
    if (outline && outline->enabled()) {
      Color o = outline->effectColor;
      o.a *= f.alpha;
      cmd.outline = o;
      cmd.outlinePixels = std::max(1, static_cast<int>(std::lround(outline->effectDistance * textScale)));
    }
    int row = static_cast<int>(text.alignment()) / 3;  // 0 upper, 1 middle, 2 lower
    float blockHeight = block.height();
    float top = world.y + world.height;  // canvas units, y up
    if (row == 1) top = world.y + world.height / 2 + blockHeight / 2;
    if (row == 2) top = world.y + blockHeight;
    cmd.lines.resize(block.lines.size());
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      Rect line{world.x, top - block.lineHeight * float(i + 1), world.width, block.lineHeight};
      cmd.lines[i].text = block.lines[i].text;
      cmd.lines[i].box = ToPixels(f.scaling.Apply(line));
    }
  }

  void AddCaret(const InputField& field, const Frame& f) {
    const Text* text = field.textComponent();
    if (!text || !field.caretVisible()) return;
    const RectTransform& rect = *text->GetComponent<RectTransform>();
    Rect world = rect.worldRect();
    const TextBlock& block = text->DrawnLayout();
    float width = block.lines.empty() ? 0.f : block.lines.back().width;
    float lineHeight = block.lineHeight > 0 ? block.lineHeight : float(text->fontSize()) * 1.2f;
    float x = world.x + std::min(width, world.width);
    Rect caret{x, world.y + (world.height - lineHeight) / 2, std::max(2.f, float(text->fontSize()) / 14), lineHeight};
    DrawCommand& cmd = NextCommand(DrawCommand::Kind::Shape, f, field.gameObject());
    if (notes) notes->caret = true;
    if (reach) Freeze(*reach);
    cmd.rect = ToPixels(f.scaling.Then(rect).Apply(caret));
    cmd.color = text->drawColor();
    cmd.color.a *= f.alpha;
  }

  // The frame parts draws in, from its parent's (above; a root's rect is its canvas's and needs none);
  // false when neither it nor anything below it draws.
  bool Enter(const UiParts& parts, const Frame& above, bool root, Frame& f) const {
    if (!parts.object->activeInHierarchy()) return false;
    float alpha = above.alpha;
    if (parts.group && parts.group->enabled()) alpha *= parts.group->alpha();
    if (alpha <= 0.f) return false;
    f = {root ? parts.rect->worldRect() : parts.rect->WorldRectWithin(above.world), {}, alpha, above.clip};
    f.scaling = above.scaling.Then(*parts.rect, f.world);
    return true;
  }

  // A mask clips what lies below parts, not parts itself; area holds the clip f then points to.
  void ClipChildren(const UiParts& parts, Frame& f, PixelRect& area) const {
    if (!parts.mask || !parts.mask->enabled()) return;
    area = ToPixels(f.scaling.Apply(f.world));
    if (const PixelRect* clip = f.clip) {
      float x0 = std::max(area.x, clip->x), y0 = std::max(area.y, clip->y);
      float x1 = std::min(area.x + area.w, clip->x + clip->w), y1 = std::min(area.y + area.h, clip->y + clip->h);
      area = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    f.clip = &area;
  }

  void Visit(std::size_t at, const Frame& above, bool root) {
    const std::size_t first = used;
    const UiParts& parts = plan[at];
    if (Frame f; Enter(parts, above, root, f)) {
      if (parts.image && parts.image->isActiveAndEnabled()) AddImage(*parts.image, f);
      if (parts.text && parts.text->isActiveAndEnabled()) AddText(*parts.text, parts.outline, f);
      PixelRect area;
      ClipChildren(parts, f, area);
      for (std::size_t child = at + 1; child < parts.end; child = plan[child].end) Visit(child, f, false);
      if (parts.field && parts.field->isActiveAndEnabled()) AddCaret(*parts.field, f);
    }
    if (notes) notes->subtrees[at] = {first, used};
  }

  // Walks down from at to target, which lies in at's subtree, and calls atTarget(above, root) with the
  // frame the walk gives target's parent; false when an object above target draws nothing below
  // itself, so the walk never reaches it.
  template <class AtTarget>
  bool WalkDownTo(std::size_t at, std::size_t target, const Frame& above, bool root, AtTarget&& atTarget) {
    if (at == target) {
      atTarget(above, root);
      return true;
    }
    const UiParts& parts = plan[at];
    Frame f;
    if (!Enter(parts, above, root, f)) return false;
    PixelRect area;
    ClipChildren(parts, f, area);
    std::size_t child = at + 1;
    while (plan[child].end <= target) child = plan[child].end;
    return WalkDownTo(child, target, f, false, atTarget);
  }
};

// Walks the root canvas plan.canvases[i] with walk(walker, top), the walker writing list from slot used;
// answers the slots used after it.
template <class Walk>
std::size_t WalkCanvas(const WalkPlan& plan, std::size_t i, DrawList& list, std::size_t used,
                       DrawList::WalkNotes* notes, Walk walk) {
  const Canvas* canvas = plan.canvases[i];
  Walker walker{plan.parts, list, canvas->scaleFactor(), float(list.height), used, notes};
  // A letterboxed canvas draws nothing on its bars, whatever overflows its edges.
  std::optional<PixelRect> bars;
  if (auto area = canvas->letterboxArea())
    bars = PixelRect{area->x, float(list.height) - (area->y + area->height), area->width, area->height};
  const Frame top{{}, {}, 1.f, bars ? &*bars : nullptr};
  walk(walker, top);
  return walker.used;
}

// The reach noted for part, if any.
Reach* ReachOf(std::vector<Reach>& alone, std::size_t part) {
  for (auto& r : alone)
    if (r.part == part) return &r;
  return nullptr;
}

// Keeps r in place of every reach of a subtree that overlaps part's, whose commands may have changed.
void Remember(std::vector<Reach>& alone, const WalkPlan& plan, std::size_t part, const std::optional<Reach>& r) {
  const std::size_t end = plan.parts[part].end;
  std::erase_if(alone, [&](const Reach& old) { return old.part < end && part < plan.parts[old.part].end; });
  if (r) alone.push_back(*r);
}

}  // namespace

DrawList BuildDrawList() {
  DrawList list;
  BuildDrawList(list);
  return list;
}

void BuildDrawList(DrawList& list) {
  list.width = Screen::width();
  list.height = Screen::height();
  WalkPlan& plan = Plan().Refreshed();
  std::size_t used = 0;
  list.notes.plan = plan.generation;
  list.notes.subtrees.assign(plan.parts.size(), {});
  list.notes.caret = false;
  list.notes.alone.clear();
  for (std::size_t i = 0; i < plan.canvases.size(); ++i) {
    if (plan.starts[i] == WalkPlan::kNone) continue;
    used = WalkCanvas(plan, i, list, used, &list.notes,
                      [&](Walker& walker, const Frame& top) { walker.Visit(plan.starts[i], top, true); });
  }
  list.commands.resize(used);
}

bool BuildChangedSubtrees(std::uint64_t since, DrawList& built, DrawList& list,
                          std::vector<CommandRange>& subtrees) {
  subtrees.clear();
  const auto changes = UiChanges::ScopedChangesSince(since);
  WalkPlan& plan = Plan();
  if (!changes || built.notes.plan != plan.generation || !plan.Fresh() || built.notes.caret) return false;
  // Each changed subtree once, outermost first: one inside another is walked with it.
  std::vector<std::size_t>& changed = plan.changed;
  changed.clear();
  for (const auto& change : *changes)
    if (const auto at = plan.PlaceOf(change.object)) changed.push_back(*at);
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  list.width = Screen::width();
  list.height = Screen::height();
  std::size_t used = 0, covered = 0;
  for (std::size_t k = 0; k < changed.size(); ++k) {
    const std::size_t at = changed[k];
    if (at < covered) continue;
    covered = plan.parts[at].end;
    const bool changedInside = k + 1 < changed.size() && changed[k + 1] < covered;
    const std::size_t canvas = plan.CanvasOf(at);
    if (canvas == WalkPlan::kNone) continue;
    const std::size_t first = used;
    bool walked = false;
    used = WalkCanvas(plan, canvas, list, used, nullptr, [&](Walker& walker, const Frame& top) {
      walker.WalkDownTo(plan.starts[canvas], at, top, at == plan.starts[canvas], [&](const Frame& above, bool root) {
        Frame f;
        std::optional<Reach> reach;
        if (walker.Enter(plan.parts[at], above, root, f)) {
          const PixelRect corner = walker.ToPixels(f.scaling.Apply(f.world));
          const Reach* then = changedInside ? nullptr : ReachOf(built.notes.alone, at);
          if (then && StaysWithin(*then, f, corner)) return;  // it moved within its pixels: what it drew stands
          reach = Reach{at, f.world, f.scaling, f.alpha, corner.x, corner.y};
        }
        walked = true;
        walker.reach = reach ? &*reach : nullptr;
        walker.outsideClip = above.clip;
        walker.Visit(at, above, root);
        walker.reach = nullptr;
        Remember(built.notes.alone, plan, at, reach);
      });
    });
    // Not walked: out of the walk's reach now, it was then too, as what hides it above has not changed
    // (its noted range may then be stale); or it only moved within its pixels.
    if (!walked) continue;
    const CommandRange before = built.notes.subtrees[at];
    if (before.end - before.first != used - first) return false;
    subtrees.push_back(before);
  }
  list.commands.resize(used);
  return true;
}

}  // namespace ombrix
