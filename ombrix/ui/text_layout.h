// Text measurement and line breaking. Measurement goes through an injectable measurer: the desktop host
// installs one backed by the real font, tests and headless runs without fonts use the approximate one.
// Sizes are in the units the caller passes (canvas units); main thread.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class OMBRIX_API ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Advance width of one line of UTF-8 text at a font size.
  virtual float Width(std::string_view text, float fontSize, FontStyle style) = 0;
  // Distance between baselines of two lines at a font size.
  virtual float LineHeight(float fontSize) = 0;
};

// Latin characters half an em wide, every other character a full em; lines 1.2 em apart.
class OMBRIX_API ApproximateTextMeasurer final : public ITextMeasurer {
 public:
  float Width(std::string_view text, float fontSize, FontStyle style) override;
  float LineHeight(float fontSize) override { return fontSize * 1.2f; }
};

class OMBRIX_API TextMeasurer {
 public:
  static ITextMeasurer& Get();
  // Installs a measurer (null: back to the approximate one). Cached text layouts are dropped.
  static void Set(std::shared_ptr<ITextMeasurer> measurer);
  static std::uint64_t generation() { return generation_; }

 private:
  static inline std::shared_ptr<ITextMeasurer> measurer_;
  static inline std::uint64_t generation_ = 1;
};

struct TextLine {
  std::string text;
  float width = 0;
};

struct TextBlock {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  float width = 0;  // widest line
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// Breaks text into lines: at newlines always; when wrapWidth > 0 also before a word (Latin) or a
// character (CJK) that would pass the width. A word longer than the width breaks between characters.
OMBRIX_API TextBlock LayoutText(std::string_view text, float fontSize, FontStyle style, float wrapWidth,
                                float lineSpacing = 1);

}  // namespace ombrix
