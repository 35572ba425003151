// Greedy line breaking over measured units (words, single CJK characters with their punctuation, spaces).
#include "ombrix/ui/text_layout.h"

#include <algorithm>

#include "ombrix/core/utf8.h"

namespace ombrix {
namespace {

// Breaks text into lines and measures them with the measurer that TextMeasurer currently holds.
// LayoutText cuts the text at newlines, SplitUnits cuts each piece into units, and LineBreaker
// gathers units until the next one would pass the width, then writes the line to the block. A
// width of zero or less turns wrapping off.
bool IsSpace(std::string_view unit) { return unit == " " || unit == "\t"; }

// Full-width punctuation that may not start a line (closing marks, stops) or end one (opening marks).
bool ClosesAWord(std::string_view unit) {
  static constexpr std::string_view kClosing[] = {"。", "，", "、", "！", "？", "：", "；", "）", "》", "」",
                                                  "』", "】", "〕", "〉", "…", "”", "’", "～"};
  return std::find(std::begin(kClosing), std::end(kClosing), unit) != std::end(kClosing);
}
bool OpensAWord(std::string_view unit) {
  static constexpr std::string_view kOpening[] = {"（", "《", "「", "『", "【", "〔", "〈", "“", "‘"};
  return std::find(std::begin(kOpening), std::end(kOpening), unit) != std::end(kOpening);
}

// Words of ASCII letters stay together; every multi-byte character is a unit of its own (CJK text
// breaks anywhere), except that a closing mark goes with the unit before it and an opening mark with
// the unit after it, so that no line starts with "。" or ends with "《"; spaces are units too.
std::vector<std::string_view> SplitUnits(std::string_view line) {
  std::vector<std::string_view> units;
  bool glueNext = false;  // the last unit was an opening mark
  auto push = [&](std::size_t at, std::size_t len) {
    const std::string_view unit = line.substr(at, len);
    const bool glue = (glueNext && !IsSpace(unit)) || (ClosesAWord(unit) && !units.empty() && !IsSpace(units.back()));
    // Units are adjacent views of one line, so joining two is widening the first.
    if (glue && !units.empty()) units.back() = line.substr(units.back().data() - line.data(), units.back().size() + len);
    else units.push_back(unit);
    glueNext = OpensAWord(unit);
  };
  std::size_t i = 0;
  while (i < line.size()) {
    auto c = static_cast<unsigned char>(line[i]);
    std::size_t len = Utf8CharacterLength(line.substr(i));
    if (c < 0x80 && c != ' ' && c != '\t') {
      std::size_t j = i;
      while (j < line.size() && static_cast<unsigned char>(line[j]) < 0x80 && line[j] != ' ' && line[j] != '\t') ++j;
      len = j - i;
    }
    push(i, len);
    i += len;
  }
  return units;
}

std::vector<std::string_view> SplitCharacters(std::string_view word) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t len = Utf8CharacterLength(word.substr(i));
    chars.push_back(word.substr(i, len));
    i += len;
  }
  return chars;
}

void TrimTrailingSpaces(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

class LineBreaker {
 public:
  LineBreaker(ITextMeasurer& m, float size, FontStyle style, float width, TextBlock& out)
      : m_(m), size_(size), style_(style), width_(width), out_(out) {}

  void Add(std::string_view unit) {
    float w = m_.Width(unit, size_, style_);
    // The line as it would be drawn, measured whole: kerning and the rounding of each unit's width make
    // the sum of the units' widths differ from it, and a line may not pass the wrap width by a pixel.
    const float joined = width_ > 0 && !current_.empty() ? m_.Width(current_ + std::string(unit), size_, style_)
                                                         : current_width_ + w;
    if (width_ > 0 && !current_.empty() && joined > width_ + 0.001f) {
      if (IsSpace(unit)) return Flush();  // a space at the break is dropped
      Flush();
    }
    if (current_.empty() && IsSpace(unit) && !out_.lines.empty() && broke_) return;
    // Only a unit of several characters can be split; one character wider than the line stays whole.
    const std::size_t first = Utf8CharacterLength(unit);
    if (width_ > 0 && current_.empty() && w > width_ + 0.001f && unit.size() > first) {
      for (auto ch : SplitCharacters(unit)) Add(ch);
      return;
    }
    current_width_ = current_.empty() ? w : joined;
    current_ += unit;
  }
  void Flush(bool hardBreak = false) {
    TrimTrailingSpaces(current_);
    float w = current_.empty() ? 0.f : m_.Width(current_, size_, style_);
    out_.lines.push_back({std::move(current_), w});
    out_.width = std::max(out_.width, w);
    current_.clear();
    current_width_ = 0;
    broke_ = !hardBreak;
  }

 private:
  ITextMeasurer& m_;
  float size_;
  FontStyle style_;
  float width_;
  TextBlock& out_;
  std::string current_;
  float current_width_ = 0;
  bool broke_ = false;
};

}  // namespace

float ApproximateTextMeasurer::Width(std::string_view text, float fontSize, FontStyle) {
  float ems = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    ems += c < 0x80 ? 0.5f : 1.0f;
    i += Utf8CharacterLength(text.substr(i));
  }
  return ems * fontSize;
}

ITextMeasurer& TextMeasurer::Get() {
  static ApproximateTextMeasurer fallback;
  return measurer_ ? *measurer_ : fallback;
}

void TextMeasurer::Set(std::shared_ptr<ITextMeasurer> measurer) {
  measurer_ = std::move(measurer);
  // Text::CachedLayout compares this number, so layouts made with the former measurer stop
  // matching.
  ++generation_;
}

TextBlock LayoutText(std::string_view text, float fontSize, FontStyle style, float wrapWidth, float lineSpacing) {
  ITextMeasurer& m = TextMeasurer::Get();
  TextBlock block;
  block.lineHeight = m.LineHeight(fontSize) * lineSpacing;
  if (text.empty()) return block;
  LineBreaker breaker(m, fontSize, style, wrapWidth, block);
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    for (auto unit : SplitUnits(line)) breaker.Add(unit);
    breaker.Flush(true);
    if (end == std::string_view::npos) break;
    // After a final newline start equals the text's size, which substr accepts, so the block gets
    // a last empty line.
    start = end + 1;
  }
  return block;
}

}  // namespace ombrix
