// Rasterising drawing commands with SDL's renderer, redrawing only the damaged areas.
#include "ombrix/host/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "ombrix/core/screen.h"
#include "ombrix/host/picture_blend.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Uint32 ToArgb(Color c, float alpha) {
  return Uint32(Channel(alpha)) << 24 | Uint32(Channel(c.r)) << 16 | Uint32(Channel(c.g)) << 8 | Channel(c.b);
}

// How many commands ahead of the last match a command is looked for in last frame's list: enough for
// a panel's worth of commands that went away, few enough that a changed command costs little.
constexpr std::size_t kMatchWindow = 64;
// A backdrop worth keeping: enough leading commands, none of them changed for this many frames.
constexpr std::size_t kMinimumBackdrop = 4;
constexpr int kBackdropWindow = 30;
// Damage areas kept apart at most; more are merged into the ones they grow least.
constexpr std::size_t kMaxAreas = 16;
// Two areas this close in cost (pixels redrawn for nothing) are cheaper as one.
constexpr std::int64_t kMergeSlack = 64 * 64;
// Opaque covers that hide what lies under them in a redrawn area: at most this many, none smaller than
// this (a small one costs more in cut pieces than it saves), and no command cut into more pieces.
constexpr std::size_t kMaxCovers = 8;
constexpr std::int64_t kSmallestCover = 32 * 32;
constexpr std::size_t kMaxPieces = 8;

std::int64_t Area(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}
bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// The pixels of area, clipped to both surfaces, from one 32-bit surface to another.
void CopyRows(const SDL_Surface* from, SDL_Surface* to, SDL_Rect area) {
  const SDL_Rect bounds{0, 0, std::min(from->w, to->w), std::min(from->h, to->h)};
  if (!SDL_IntersectRect(&area, &bounds, &area)) return;
  for (int y = area.y; y < area.y + area.h; ++y)
    std::memcpy(static_cast<Uint8*>(to->pixels) + y * to->pitch + area.x * 4,
                static_cast<const Uint8*>(from->pixels) + y * from->pitch + area.x * 4, std::size_t(area.w) * 4);
}

// The union of areas, as a few disjoint rectangles: each new one absorbs those it touches or nearly
// fills the gap to.
class DamageAreas {
 public:
  explicit DamageAreas(std::vector<SDL_Rect>& areas) : areas_(areas) { areas_.clear(); }
  void Add(SDL_Rect r) {
    if (Empty(r)) return;
    for (std::size_t i = 0; i < areas_.size();) {
      if (!WorthJoining(areas_[i], r)) {
        ++i;
        continue;
      }
      r = Union(areas_[i], r);
      areas_.erase(areas_.begin() + std::ptrdiff_t(i));
      i = 0;  // the grown area may now reach others
    }
    if (areas_.size() < kMaxAreas) {
      areas_.push_back(r);
      return;
    }
    auto growth = [&](const SDL_Rect& a) { return Area(Union(a, r)) - Area(a); };
    auto cheapest = std::min_element(areas_.begin(), areas_.end(),
                                     [&](const SDL_Rect& a, const SDL_Rect& b) { return growth(a) < growth(b); });
    SDL_Rect joined = Union(*cheapest, r);
    areas_.erase(cheapest);
    Add(joined);
  }

 private:
  static bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect grown{a.x - 1, a.y - 1, a.w + 2, a.h + 2};
    return SDL_HasIntersection(&grown, &b) || Area(Union(a, b)) <= Area(a) + Area(b) + kMergeSlack;
  }
  std::vector<SDL_Rect>& areas_;
};

// A command as its pixels come out: shapes on whole pixels with the radius in the quarter pixels the
// shape cache rasterises by and their colours in 8-bit channels, clips on whole pixels. Commands that snap
// alike draw alike, so a shape drifting by a fraction of a pixel (the characters' sway) damages
// nothing until it crosses a pixel, and the drawing depends on nothing but what is compared.
void SnapToPixels(DrawCommand& cmd) {
  if (cmd.clip)
    *cmd.clip = {std::floor(cmd.clip->x), std::floor(cmd.clip->y), std::ceil(cmd.clip->w), std::ceil(cmd.clip->h)};
  // A text's colours stay as they are: its look takes the opacity its two colours share out of them
  // before rounding, and rounding each alone would make a fading label a new picture at every step.
  if (cmd.kind != DrawCommand::Kind::Shape) return;
  auto snap = [](float v) { return float(Channel(v)) / 255.f; };
  cmd.color = {snap(cmd.color.r), snap(cmd.color.g), snap(cmd.color.b), snap(cmd.color.a)};
  const PixelRect r = cmd.rect;
  cmd.rect = {float(std::lround(r.x)), float(std::lround(r.y)), float(std::lround(r.w)), float(std::lround(r.h))};
  const float radius = std::clamp(cmd.radius, 0.f, std::min(cmd.rect.w, cmd.rect.h) / 2);
  cmd.radius = float(std::lround(radius * 4)) / 4;
}

SDL_Rect WholePixels(const PixelRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// Rectangles the renderer fills itself; every other shape is a cached picture.
bool IsPlainFill(const DrawCommand& cmd) {
  return cmd.shape == Image::Shape::Rectangle || (cmd.shape == Image::Shape::RoundedRectangle && cmd.radius < 1);
}

// Where a line's inked picture goes: the whole picture aligned in the line's box by the command's
// column and centred vertically (an outlined picture reaches outline pixels further on every side),
// then its inked part within it.
SDL_Rect LineRect(const DrawCommand& cmd, const DrawCommand::Line& line, const TextCache::Entry& e, int outline) {
  const int column = static_cast<int>(cmd.alignment) % 3;  // 0 left, 1 centre, 2 right
  float x = line.box.x - float(outline);
  if (column == 1) x = line.box.x + (line.box.w - float(e.width)) / 2;
  if (column == 2) x = line.box.x + line.box.w - float(e.width) + float(outline);
  float y = line.box.y + (line.box.h - float(e.height)) / 2;
  return {static_cast<int>(std::round(x)) + e.inked.x, static_cast<int>(std::round(y)) + e.inked.y, e.inked.w,
          e.inked.h};
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts, SDL_Surface* target)
    : renderer_(renderer), fonts_(std::move(fonts)) {
  set_target(target);
  if (fonts_) cache_ = std::make_unique<TextCache>(*fonts_);
}

CanvasRenderer::~CanvasRenderer() {
  if (backdrop_) SDL_FreeSurface(backdrop_);
}

std::int64_t CanvasRenderer::damagedPixels() const {
  std::int64_t sum = 0;
  for (const auto& r : damage_) sum += Area(r);
  return sum;
}

void CanvasRenderer::DrawTaking(DrawList& list) {
  const bool full = !damage_tracking_ || previous_.empty() || list.width != width_ || list.height != height_;
  width_ = list.width;
  height_ = list.height;
  std::vector<Drawn> now = std::move(spare_);
  now.resize(list.commands.size());
  for (std::size_t i = 0; i < now.size(); ++i) Take(list.commands[i], now[i]);
  if (full) {
    for (auto& d : now) Place(d);
    damage_.assign(1, SDL_Rect{0, 0, width_, height_});
  } else {
    FindDamage(now);
  }
  KeepBackdrop(now, full);
  for (const auto& area : damage_) Redraw(now, now.size(), area);
  SDL_RenderSetClipRect(renderer_, nullptr);
  spare_ = std::exchange(previous_, std::move(now));
  EndFrame();
}

void CanvasRenderer::EndFrame() {
  if (cache_) cache_->EndFrame();
  shapes_.EndFrame();
}

// Matches this frame's commands, in order, with equal ones of the last frame. Every pixel outside the
// footprints of the unmatched ones (old and new) is covered by the same commands in the same order as
// before, so it is already right; those footprints are the damage.
void CanvasRenderer::FindDamage(std::vector<Drawn>& now) {
  DamageAreas damage(damage_);
  std::vector<bool>& matched = matched_;
  matched.assign(previous_.size(), false);
  std::size_t next = 0;
  for (auto& d : now) {
    const std::size_t end = std::min(previous_.size(), next + kMatchWindow);
    std::size_t k = next;
    while (k < end && !previous_[k].DrawsAs(d)) ++k;
    if (k < end) {
      d.footprint = previous_[k].footprint;
      d.cover = previous_[k].cover;
      matched[k] = true;
      next = k + 1;
    } else {
      Place(d);
      damage.Add(d.footprint);
    }
  }
  for (std::size_t k = 0; k < previous_.size(); ++k)
    if (!matched[k]) damage.Add(previous_[k].footprint);
}

// The backdrop (the commands that lead the list unchanged, frame after frame: sky, hills, ground) is
// kept drawn in a copy of the target, so that an area redrawn over it starts from one opaque copy
// instead of blending every layer again. Dropped as soon as one of its commands changes.
void CanvasRenderer::KeepBackdrop(const std::vector<Drawn>& now, bool full) {
  std::size_t same = 0;
  if (!full)
    while (same < now.size() && same < previous_.size() && now[same].DrawsAs(previous_[same])) ++same;
  FollowBackdrop(now, same);
}

// same: how many commands lead now unchanged from the last frame.
void CanvasRenderer::FollowBackdrop(const std::vector<Drawn>& now, std::size_t same) {
  if (same < backdrop_count_) backdrop_count_ = 0;
  // Judged over a window of frames, not frame by frame: with two things changing at their own pace (a
  // pulsing label, a sway every few frames) the unchanged lead alternates between two lengths, and
  // following it would redraw the backdrop every few frames.
  prefix_floor_ = std::min(prefix_floor_, same);
  if (++floor_frames_ < kBackdropWindow) return;
  const std::size_t floor = prefix_floor_;
  prefix_floor_ = same;
  floor_frames_ = 0;
  if (damage_tracking_ && floor >= kMinimumBackdrop && floor != backdrop_count_ && floor <= same)
    BakeBackdrop(now, floor);
}

// Drawn on the target itself, where the cached pictures blend straight, and copied from there; the target
// then holds only the backdrop, so the whole screen is redrawn over it this frame. Needs a target.
void CanvasRenderer::BakeBackdrop(const std::vector<Drawn>& now, std::size_t count) {
  backdrop_count_ = 0;
  if (!target_) return;
  if (backdrop_ && (backdrop_->w != target_->w || backdrop_->h != target_->h)) {
    SDL_FreeSurface(backdrop_);
    backdrop_ = nullptr;
  }
  if (!backdrop_) backdrop_ = SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, 32, target_->format->format);
  if (!backdrop_) return;
  const SDL_Rect screen{0, 0, width_, height_};
  Redraw(now, count, screen);
  SDL_RenderFlush(renderer_);
  CopyRows(target_, backdrop_, SDL_Rect{0, 0, target_->w, target_->h});
  backdrop_count_ = count;
  damage_.assign(1, screen);
}

// Only the parts of each command (and of the backdrop or page under them all) that no opaque cover of a
// later command hides are drawn: those pixels end up as the cover's whatever lay under them. The
// pieces are found from the top of the list down, then drawn from the bottom up.
void CanvasRenderer::Redraw(const std::vector<Drawn>& now, std::size_t end, const SDL_Rect& area) {
  covers_.clear();
  plan_.clear();
  for (std::size_t i = end; i-- > backdrop_count_;) {
    const Drawn& d = now[i];
    SDL_Rect part;
    if (!SDL_IntersectRect(&d.footprint, &area, &part)) continue;
    PlanUncovered(i, part);
    SDL_Rect hidden;
    if (shape_shortcuts_ && SDL_IntersectRect(&d.cover, &area, &hidden)) KeepCover(hidden);
  }
  PlanUncovered(kUnder, area);
  for (auto step = plan_.rbegin(); step != plan_.rend(); ++step) {
    SetClip(step->second);
    if (step->first == kUnder) DrawUnder(step->second);
    else if (now[step->first].command.kind == DrawCommand::Kind::Shape) DrawShape(now[step->first].command);
    else DrawText(now[step->first]);
  }
}

// Keeps the largest covers, largest first.
void CanvasRenderer::KeepCover(const SDL_Rect& cover) {
  if (Area(cover) < kSmallestCover) return;
  auto larger = [](const SDL_Rect& a, const SDL_Rect& b) { return Area(a) > Area(b); };
  if (covers_.size() == kMaxCovers) {
    if (!larger(cover, covers_.back())) return;
    covers_.pop_back();
  }
  covers_.insert(std::upper_bound(covers_.begin(), covers_.end(), cover, larger), cover);
}

// Notes the pieces of part that the covers so far leave visible, to be drawn as command i (or, kUnder,
// the backdrop or page). A cover that would cut part into too many pieces is passed over.
void CanvasRenderer::PlanUncovered(std::size_t i, const SDL_Rect& part) {
  pieces_.assign(1, part);
  for (const SDL_Rect& cover : covers_) {
    cut_.clear();
    for (const SDL_Rect& p : pieces_) {
      SDL_Rect c;
      if (!SDL_IntersectRect(&p, &cover, &c)) {
        cut_.push_back(p);
        continue;
      }
      const int pBottom = p.y + p.h, cBottom = c.y + c.h, pRight = p.x + p.w, cRight = c.x + c.w;
      if (p.y < c.y) cut_.push_back({p.x, p.y, p.w, c.y - p.y});
      if (cBottom < pBottom) cut_.push_back({p.x, cBottom, p.w, pBottom - cBottom});
      if (p.x < c.x) cut_.push_back({p.x, c.y, c.x - p.x, c.h});
      if (cRight < pRight) cut_.push_back({cRight, c.y, pRight - cRight, c.h});
    }
    if (cut_.size() <= kMaxPieces) std::swap(pieces_, cut_);
  }
  for (const SDL_Rect& p : pieces_) plan_.emplace_back(i, p);
}

// The area as it is under every command drawn over the backdrop: the backdrop's pixels, or the page.
void CanvasRenderer::DrawUnder(const SDL_Rect& area) {
  if (backdrop_count_ > 0) {
    SDL_RenderFlush(renderer_);  // whatever SDL still has queued lies under the backdrop's pixels
    CopyRows(backdrop_, target_, area);
    return;
  }
  const SDL_Color page = ToSdl(kPageColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, page.r, page.g, page.b, 255);
  SDL_RenderFillRect(renderer_, &area);
}

bool CanvasRenderer::DrawIfChanged(bool force) {
  const bool sameSize = drawn_width_ == Screen::width() && drawn_height_ == Screen::height();
  if (!force && sameSize && drawn_version_ == UiChanges::visualVersion()) return false;
  std::optional<bool> drew;
  if (!force && sameSize) drew = DrawChangedSubtrees();
  if (!drew) {
    if (force) Invalidate();
    BuildDrawList(list_);
    DrawTaking(list_);
    drew = !damage_.empty();
    ++whole_list_draws_;
  }
  drawn_version_ = UiChanges::visualVersion();
  drawn_width_ = Screen::width();
  drawn_height_ = Screen::height();
  shows_canvases_ = true;
  return *drew;
}

// Most frames of an idle screen only sway a character or pulse a label, often by less than a pixel or
// a shade. Then only the subtrees those changes name are walked again and compared with what they drew;
// the commands that changed are drawn in their place and the rest of the list is not built at all.
// The damage is what a full comparison would find: the old and new footprints of the changed commands.
std::optional<bool> CanvasRenderer::DrawChangedSubtrees() {
  if (!damage_tracking_ || !subtree_drawing_ || !shows_canvases_ || previous_.empty()) return std::nullopt;
  if (!BuildChangedSubtrees(drawn_version_, list_, changed_, changed_ranges_)) return std::nullopt;
  pending_.clear();
  std::size_t next = 0;
  for (const CommandRange& range : changed_ranges_) {
    if (range.end > previous_.size()) return std::nullopt;
    for (std::size_t i = range.first; i < range.end; ++i) {
      Take(changed_.commands[next++], probe_);
      if (probe_.DrawsAs(previous_[i])) continue;
      pending_.emplace_back(i, std::exchange(probe_, {}));
    }
  }
  if (pending_.empty()) {
    damage_.clear();
    return false;
  }
  DamageAreas damage(damage_);
  std::size_t same = previous_.size();
  for (auto& [i, d] : pending_) {
    Place(d);
    damage.Add(previous_[i].footprint);
    damage.Add(d.footprint);
    std::swap(previous_[i], d);
    same = std::min(same, i);
  }
  FollowBackdrop(previous_, same);
  for (const auto& area : damage_) Redraw(previous_, previous_.size(), area);
  SDL_RenderSetClipRect(renderer_, nullptr);
  EndFrame();
  return true;
}

SDL_Rect CanvasRenderer::ScreenClip(const DrawCommand& cmd) const {
  SDL_Rect screen{0, 0, width_, height_};
  if (!cmd.clip) return screen;
  const SDL_Rect clip = WholePixels(*cmd.clip);
  SDL_Rect visible{};
  SDL_IntersectRect(&screen, &clip, &visible);
  return visible;
}

// A text is compared by what its colours come to, so that a fading label whose opacity and look hold
// from one frame to the next (the pulsing hint near either end of its swing) damages nothing.
// The command trades places with the one d held, so that the list's next build reuses that one's storage.
void CanvasRenderer::Take(DrawCommand& cmd, Drawn& d) const {
  std::swap(d.command, cmd);
  d.footprint = {};
  d.cover = {};
  d.look = {};
  d.opacity = 0;
  SnapToPixels(d.command);
  if (d.command.kind != DrawCommand::Kind::Text) return;
  d.look = LookOf(d.command, &d.opacity);
  d.command.color = {};
  if (d.command.outline) *d.command.outline = {};
}

void CanvasRenderer::Place(Drawn& d) {
  d.footprint = Footprint(d);
  d.cover = {};
  const DrawCommand& cmd = d.command;
  if (Empty(d.footprint) || cmd.kind != DrawCommand::Kind::Shape) return;
  if (IsPlainFill(cmd)) {
    if (ToSdl(cmd.color).a == 255) d.cover = d.footprint;
    return;
  }
  SDL_Rect place;
  if (const ShapeCache::Picture* picture = ShapePicture(cmd, &place); picture && ToSdl(cmd.color).a == 255)
    d.cover = {place.x + picture->opaque.x, place.y + picture->opaque.y, picture->opaque.w, picture->opaque.h};
}

SDL_Rect CanvasRenderer::Footprint(const Drawn& d) {
  const DrawCommand& cmd = d.command;
  const TextLook& look = d.look;
  SDL_Rect reach{};
  if (cmd.kind == DrawCommand::Kind::Shape) {
    if (ToSdl(cmd.color).a == 0) return {};  // a shape faded out (an effect's last step) draws nothing
    reach = WholePixels(cmd.rect);
  } else if (cache_) {
    if (d.opacity == 0) return {};
    for (const auto& line : cmd.lines) {
      if (line.text.empty()) continue;
      const auto& entry = cache_->Get(renderer_, line.text, look);
      if (entry.texture) reach = Empty(reach) ? LineRect(cmd, line, entry, look.outline)
                                              : Union(reach, LineRect(cmd, line, entry, look.outline));
    }
  }
  const SDL_Rect visible = ScreenClip(cmd);
  SDL_Rect footprint{};
  if (Empty(reach) || !SDL_IntersectRect(&reach, &visible, &footprint)) return {};
  return footprint;
}

void CanvasRenderer::DrawShape(const DrawCommand& cmd) {
  if (IsPlainFill(cmd)) {
    SDL_Color color = ToSdl(cmd.color);
    // Opaque fills skip blending: much cheaper in the software renderer.
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_Rect r = WholePixels(cmd.rect);
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  SDL_Rect place;
  ShapeCache::Picture* picture = ShapePicture(cmd, &place);
  const Uint8 opacity = shape_shortcuts_ ? ToSdl(cmd.color).a : 255;
  if (!picture || BlendStraight(picture->pixels, picture->runs, place, opacity)) return;
  if (SDL_Texture* texture = shapes_.Texture(renderer_, *picture, opacity))
    SDL_RenderCopy(renderer_, texture, nullptr, &place);
}

// The picture is cut to the command's own clip, not the damage area, so that it stays cached.
ShapeCache::Picture* CanvasRenderer::ShapePicture(const DrawCommand& cmd, SDL_Rect* place) {
  return shapes_.Get(cmd, ScreenClip(cmd), place, !shape_shortcuts_);
}

void CanvasRenderer::SetClip(const SDL_Rect& clip) {
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Blends a cached picture into the target itself when it can (after whatever SDL still has queued);
// false when the picture must go through SDL.
bool CanvasRenderer::BlendStraight(const SDL_Surface* picture, const PictureRuns& runs, const SDL_Rect& place,
                                   Uint8 opacity) {
  if (!target_ || !picture) return false;
  const SDL_Rect bounds{0, 0, target_->w, target_->h};
  SDL_Rect visible, part;
  if (!SDL_IntersectRect(&clip_, &bounds, &visible) || !SDL_IntersectRect(&place, &visible, &part)) return true;
  SDL_RenderFlush(renderer_);
  BlendPicture(picture, runs, {part.x - place.x, part.y - place.y, part.w, part.h}, target_, part.x, part.y, opacity);
  return true;
}

// The line's colours with the opacity they share taken out, so a label fading as a whole (a canvas
// group's alpha) keeps its picture.
TextLook CanvasRenderer::LookOf(const DrawCommand& cmd, Uint8* opacity) const {
  const bool outlined = cmd.outline && cmd.outlinePixels > 0;
  const float fillAlpha = std::clamp(cmd.color.a, 0.f, 1.f);
  const float haloAlpha = outlined ? std::clamp(cmd.outline->a, 0.f, 1.f) : 0.f;
  const float shared = std::max(fillAlpha, haloAlpha);
  *opacity = Channel(shared);
  TextLook look;
  look.pixelSize = cmd.pixelSize;
  look.style = cmd.style;
  if (shared <= 0) return look;
  look.fill = ToArgb(cmd.color, fillAlpha / shared);
  if (outlined) {
    look.outline = cmd.outlinePixels;
    look.halo = ToArgb(*cmd.outline, haloAlpha / shared);
  }
  return look;
}

void CanvasRenderer::DrawText(const Drawn& d) {
  const DrawCommand& cmd = d.command;
  const TextLook& look = d.look;
  const Uint8 opacity = d.opacity;
  if (!cache_ || opacity == 0) return;
  for (const auto& line : cmd.lines) {
    if (line.text.empty()) continue;
    auto& entry = cache_->Get(renderer_, line.text, look);
    const SDL_Rect dst = LineRect(cmd, line, entry, look.outline);
    if (!entry.texture || BlendStraight(entry.picture, entry.runs, dst, opacity)) continue;
    SDL_Texture* picture = opacity == 255 ? entry.texture : cache_->Faded(renderer_, entry, opacity);
    if (picture) SDL_RenderCopy(renderer_, picture, nullptr, &dst);
  }
}

bool InstallFontMeasurer(std::string* error) {
  auto fonts = FontSet::Open(GameFontFiles::Find(), error);
  if (!fonts) return false;
  TextMeasurer::Set(std::make_shared<TtfTextMeasurer>(std::shared_ptr<FontSet>(std::move(fonts))));
  Font::RegisterOSFont("Noto Sans CJK SC");  // what the platform offers to dynamic fonts
  return true;
}

}  // namespace ombrix
