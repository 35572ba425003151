// Text labels: the string, font, size and style, colour, alignment, horizontal wrap or overflow,
// vertical truncation or overflow, best fit between a minimum and a maximum size, and the measured
// preferred size that layout reads. Layouts are cached until text, size or width change. Main thread.
#pragma once
#include <memory>
#include <string>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/layout_interfaces.h"
#include "ombrix/ui/text_layout.h"

namespace ombrix {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A font by name. The renderer draws every font with the game's face; the name says which was asked for.
struct OMBRIX_API Font {
  std::string name;
  int dynamicSize = 0;  // size a dynamic font was created with; 0 for a font resource
  // Fonts the platform offers, by family name (filled by the host); the first candidate found wins.
  static std::shared_ptr<Font> CreateDynamicFontFromOSFont(const std::vector<std::string>& names, int size);
  static void RegisterOSFont(const std::string& name);
  static std::shared_ptr<Font> Builtin();
};

class OMBRIX_API Text : public Graphic, public ILayoutElement {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string value);
  std::shared_ptr<Font> font() const { return font_; }
  void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }
  int fontSize() const { return font_size_; }
  void set_fontSize(int size);
  FontStyle fontStyle() const { return font_style_; }
  void set_fontStyle(FontStyle style);
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a);
  HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
  void set_horizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return vertical_; }
  void set_verticalOverflow(VerticalWrapMode m);
  bool resizeTextForBestFit() const { return best_fit_; }
  void set_resizeTextForBestFit(bool on);
  int resizeTextMinSize() const { return best_min_; }
  int resizeTextMaxSize() const { return best_max_; }
  void set_resizeTextMinSize(int size);
  void set_resizeTextMaxSize(int size);
  float lineSpacing() const { return line_spacing_; }
  void set_lineSpacing(float s);

  // Width of the unwrapped text and height of the text wrapped to the current width, at fontSize.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  // The size drawn: fontSize, or the largest best-fit size whose text fits the rect.
  int ResolvedFontSize() const { return ResolvedFontSize(RectSize()); }
  // Lines as drawn at the resolved size (wrapped and truncated per the settings); valid until the text
  // or its settings change.
  const TextBlock& DrawnLayout() const { return DrawnLayout(RectSize()); }
  // The same for a rect of the given size: a caller that already knows the rect (a walk down the
  // tree) spares the climb to the canvas that finding it takes.
  int ResolvedFontSize(Vector2 rectSize) const;
  const TextBlock& DrawnLayout(Vector2 rectSize) const;
  // The text at its resolved size does not fit the rect: wider than it, lines cut off (Truncate), or
  // letters drawn past it (Overflow; the spacing around a line's letters may pass the rect).
  bool Overflows() const { return Overflows(RectSize()); }
  bool Overflows(Vector2 rectSize) const;

 private:
  const TextBlock& CachedLayout(int size, float wrapWidth) const;
  bool Fits(int size, float width, float height) const;
  Vector2 RectSize() const;  // the rect's size in canvas units; zero without a rect transform

  std::string text_;
  std::shared_ptr<Font> font_;
  int font_size_ = 14;
  FontStyle font_style_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
  bool best_fit_ = false;
  int best_min_ = 10, best_max_ = 40;
  float line_spacing_ = 1;

  struct CacheEntry {
    int size = -1;
    float wrapWidth = -1;
    std::uint64_t generation = 0;
    TextBlock block;
  };
  void InvalidateLayouts();
  static constexpr int kCacheSlots = 4;  // preferred width, preferred height and drawn layouts stay hot
  mutable CacheEntry cache_[kCacheSlots];
  mutable int next_slot_ = 0;
  mutable TextBlock truncated_;  // the drawn layout when truncation cut lines off
};

// Draws a dark outline around the text on the same object (damage numbers read over anything).
class OMBRIX_API Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  float effectDistance = 1;  // canvas units
};

}  // namespace ombrix
