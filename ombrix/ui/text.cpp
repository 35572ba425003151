// Text settings, cached line layouts, best fit.
#include "ombrix/ui/text.h"

#include <algorithm>

#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

// Measures label text and decides which size and lines are drawn. Every question, from preferred
// sizes to best fit and overflow, goes through CachedLayout, which keeps a few measured blocks per
// label. Setters drop those blocks only when an input outside the cache key changes. The font
// functions at the top share one process-wide list of names, which has to be filled through
// RegisterOSFont before a dynamic font can be found.
std::vector<std::string>& OsFonts() {
  static std::vector<std::string> fonts;
  return fonts;
}

}  // namespace

// The order of names is the order of preference; the result is null when none of them is
// registered.
std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(const std::vector<std::string>& names, int size) {
  for (const auto& name : names)
    if (std::find(OsFonts().begin(), OsFonts().end(), name) != OsFonts().end())
      return std::make_shared<Font>(Font{name, size});
  return nullptr;
}
void Font::RegisterOSFont(const std::string& name) {
  if (std::find(OsFonts().begin(), OsFonts().end(), name) == OsFonts().end()) OsFonts().push_back(name);
}
std::shared_ptr<Font> Font::Builtin() {
  static auto builtin = std::make_shared<Font>(Font{"Arial.ttf", 0});
  return builtin;
}

void Text::set_text(std::string value) {
  // An equal text keeps its cached layouts and asks for no new layout, so owners may write the
  // same string repeatedly at little cost.
  if (text_ == value) return;
  text_ = std::move(value);
  InvalidateLayouts();
  UiChanges::MarkLayout();
}
// Needed for text, style and line spacing, which are not part of the cache key; font size is, so
// set_fontSize does without it.
void Text::InvalidateLayouts() {
  for (auto& entry : cache_) entry.size = -1;
}
void Text::set_fontSize(int size) { SetIfChanged(font_size_, size); }
void Text::set_fontStyle(FontStyle style) {
  if (SetIfChanged(font_style_, style)) InvalidateLayouts();
}
void Text::set_alignment(TextAnchor a) { SetIfChanged(alignment_, a, false); }
void Text::set_horizontalOverflow(HorizontalWrapMode m) { SetIfChanged(horizontal_, m); }
void Text::set_verticalOverflow(VerticalWrapMode m) { SetIfChanged(vertical_, m); }
void Text::set_resizeTextForBestFit(bool on) { SetIfChanged(best_fit_, on); }
void Text::set_resizeTextMinSize(int size) { SetIfChanged(best_min_, size); }
void Text::set_resizeTextMaxSize(int size) { SetIfChanged(best_max_, size); }
void Text::set_lineSpacing(float s) {
  if (SetIfChanged(line_spacing_, s)) InvalidateLayouts();
}

Vector2 Text::RectSize() const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return {};
  const Rect world = rt->worldRect();
  return {world.width, world.height};
}

// Slots are reused in rotation, so a returned reference may change its content after kCacheSlots
// further misses. Don't hold one across calls that try many sizes.
const TextBlock& Text::CachedLayout(int size, float wrapWidth) const {
  for (auto& entry : cache_)
    if (entry.size == size && entry.wrapWidth == wrapWidth && entry.generation == TextMeasurer::generation())
      return entry.block;
  auto& slot = cache_[next_slot_];
  next_slot_ = (next_slot_ + 1) % kCacheSlots;
  slot.size = size;
  slot.wrapWidth = wrapWidth;
  slot.generation = TextMeasurer::generation();
  slot.block = LayoutText(text_, static_cast<float>(size), font_style_, wrapWidth, line_spacing_);
  return slot.block;
}

float Text::preferredWidth() const { return CachedLayout(font_size_, 0).width; }

float Text::preferredHeight() const {
  // A wrap width of 0 means unwrapped, so a zero-width rect passes 0.001 to stay wrapped.
  float wrap = horizontal_ == HorizontalWrapMode::Wrap ? std::max(RectSize().x, 0.001f) : 0.f;
  return CachedLayout(font_size_, wrap).height();
}

bool Text::Fits(int size, float width, float height) const {
  float wrap = horizontal_ == HorizontalWrapMode::Wrap ? std::max(width, 0.001f) : 0.f;
  const TextBlock& block = CachedLayout(size, wrap);
  return block.width <= width + 0.01f && block.height() <= height + 0.01f;
}

int Text::ResolvedFontSize(Vector2 rectSize) const {
  if (!best_fit_) return font_size_;
  const float w = rectSize.x, h = rectSize.y;
  // Accepts the two limits in either order.
  int lo = std::min(best_min_, best_max_), hi = std::max(best_min_, best_max_);
  if (Fits(hi, w, h)) return hi;
  // Halves the range, relying on smaller sizes fitting whenever a larger one does. With limits 10
  // and 40 and 23 the largest fit, it tries 25 (no), 17, 21, 23 (yes), 24 (no) and returns 23.
  int best = lo;
  while (lo <= hi) {  // largest size that fits; the minimum when none does
    int mid = (lo + hi) / 2;
    if (Fits(mid, w, h)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

bool Text::Overflows(Vector2 rectSize) const {
  if (text_.empty()) return false;
  const int size = ResolvedFontSize(rectSize);
  const TextBlock& laid = CachedLayout(size, horizontal_ == HorizontalWrapMode::Wrap ? std::max(rectSize.x, 0.001f) : 0.f);
  if (laid.width > rectSize.x + 0.01f) return true;
  // Copied before DrawnLayout runs, as its own lookups may reuse the slot behind laid.
  const std::size_t lines = laid.lines.size();
  if (vertical_ == VerticalWrapMode::Truncate) return DrawnLayout(rectSize).lines.size() < lines;
  if (lines == 0) return false;
  // Lines drawn past the rect: what counts is the letters, about nine tenths of the size high at the
  // middle of each line, not the spacing above and below them, which may pass the rect unseen.
  const float line = laid.lineHeight, letters = 0.9f * float(size);
  // TextAnchor lists three values per row, so 3 to 5 divide to 1, the middle row.
  const bool middle = static_cast<int>(alignment_) / 3 == 1;
  // Centred text spills at both ends, so the spacing at both is discounted; otherwise only that at
  // the far end. For three lines of height 24 at size 20, letters are 18 and the reach is 66
  // centred, 69 otherwise.
  const float reach = middle ? line * float(lines - 1) + letters : line * float(lines) - (line - letters) / 2;
  return reach > rectSize.y + 0.01f;
}

const TextBlock& Text::DrawnLayout(Vector2 rectSize) const {
  int size = ResolvedFontSize(rectSize);
  float wrap = horizontal_ == HorizontalWrapMode::Wrap ? std::max(rectSize.x, 0.001f) : 0.f;
  // Drawn every frame the picture changes: the cached layout itself unless lines are cut off.
  const TextBlock& laid = CachedLayout(size, wrap);
  if (vertical_ != VerticalWrapMode::Truncate || laid.lineHeight <= 0) return laid;
  // Counts whole lines only: a height of 50 with lines of 24 keeps 2, and a negative height keeps
  // none.
  auto fit = static_cast<std::size_t>(std::max(0.f, (rectSize.y + 0.01f) / laid.lineHeight));
  if (laid.lines.size() <= fit) return laid;
  // Cut on a copy, because the cached block must keep all its lines for preferredHeight and other
  // rects. The next truncated call overwrites this copy.
  truncated_ = laid;
  truncated_.lines.resize(fit);
  return truncated_;
}

}  // namespace ombrix
