// Line breaking, best fit, truncation and the measurer hook.
#include "ombrix/ui/text.h"

#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

// Counts measure calls, to show layouts are cached rather than remeasured every pass.
class CountingMeasurer : public ITextMeasurer {
 public:
  float Width(std::string_view text, float size, FontStyle style) override {
    // Only width calls are counted; LineHeight passes through uncounted.
    ++calls;
    return inner.Width(text, size, style);
  }
  float LineHeight(float size) override { return inner.LineHeight(size); }
  int calls = 0;
  ApproximateTextMeasurer inner;
};

std::vector<std::string> Lines(const TextBlock& block) {
  std::vector<std::string> out;
  for (const auto& line : block.lines) out.push_back(line.text);
  return out;
}

TEST(TextLayoutTest, BreaksLatinAtSpacesCjkAnywhereButPunctuationAndOverlongWordsBetweenLetters) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaaa bbbb cccc", 100, {"aaaa bbbb", "cccc"}},  // letters 10 wide at size 20
      {"aaaa bbbb cccc", 0, {"aaaa bbbb cccc"}},       // no wrap
      {"阶段：12", 60, {"阶段：", "12"}},              // CJK 20 wide each
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"信息", 10, {"信", "息"}},                      // one character wider than the line stays whole
      {"仔细阅读。", 80, {"仔细阅", "读。"}},          // a stop never starts a line
      {"看看《用户", 60, {"看看", "《用户"}},          // an opening mark never ends one
      {"看《用户协议》", 60, {"看《用", "户协", "议》"}},
      {"one\ntwo", 0, {"one", "two"}},
      {"", 100, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(LayoutText(c.text, 20, FontStyle::Normal, c.width)), c.lines);
  }
}

// A font whose lines come out wider than the sum of their words (as kerning and per-word rounding can
// make them): the breaker measures each line whole, so no line passes the wrap width.
class WideningMeasurer : public ITextMeasurer {
 public:
  float Width(std::string_view text, float, FontStyle) override {
    const auto n = static_cast<float>(text.size());
    return 10 * n + n * n / 2;
  }
  float LineHeight(float size) override { return size; }
};

TEST(TextLayoutTest, NoWrappedLineIsWiderThanTheWrapWidthWhenWholeLinesMeasureWiderThanTheirWords) {
  TextMeasurer::Set(std::make_shared<WideningMeasurer>());
  const TextBlock block = LayoutText("aaaa bbbb cccc", 20, FontStyle::Normal, 110);
  TextMeasurer::Set(nullptr);
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
  EXPECT_LE(block.width, 110);
}

class TextTest : public UiFixture {
 protected:
  Text* Label(Rect r, const std::string& value, int size) {
    auto* text = Box("Label", r)->gameObject()->AddComponent<Text>();
    text->set_text(value);
    text->set_fontSize(size);
    return text;
  }
};

TEST_F(TextTest, BestFitPicksLargestSizeThatFitsWithinItsBounds) {
  struct Case {
    float w, h;
    int min, max, expected;
  } cases[] = {
      {400, 100, 22, 34, 34},  // "初始化 SDK" is 3 CJK + space + 3 letters = 5 em at most
      {100, 100, 22, 34, 22},  // nothing fits: the minimum
      {200, 100, 18, 60, 40},  // 5 em on one line in 200
  };
  for (const auto& c : cases) {
    Text* text = Label({0, 0, c.w, c.h}, "初始化 SDK", 30);
    // Without wrapping the label stays on one line, yet best fit still respects the rect's width:
    // at size 40 the 5 em take exactly 200.
    text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    text->set_resizeTextForBestFit(true);
    text->set_resizeTextMinSize(c.min);
    text->set_resizeTextMaxSize(c.max);
    EXPECT_EQ(text->ResolvedFontSize(), c.expected) << c.w << " x " << c.h;
  }
}

TEST_F(TextTest, TruncateDropsLinesBelowTheRectAndOverflowKeepsThem) {
  Text* text = Label({0, 0, 100, 50}, "aaaa bbbb cccc dddd eeee", 20);
  // Two words fit per line, so five words need three lines, 72 high; the third would pass the
  // rect's 50.
  EXPECT_EQ(text->DrawnLayout().lines.size(), 2u);  // 24 per line in 50
  text->set_verticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(text->DrawnLayout().lines.size(), 3u);
  // Preferred width is that of the unwrapped text, 24 characters of 10, while preferred height
  // counts the three lines wrapped at 100.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 240);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 72);
}

TEST_F(TextTest, OverflowsWhenTheTextAtItsDrawnSizeIsWiderOrTallerThanItsRect) {
  struct Case {
    const char* name;
    const char* text;
    HorizontalWrapMode horizontal;
    VerticalWrapMode vertical;
    int bestFitMin;  // 0: no best fit
    bool overflows;
  } cases[] = {  // size 20 in 100 x 50: letters 10 wide, CJK 20, lines 24 apart
      {"one line", "aaaa bbbb", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 0, false},
      {"lines cut off", "aaaa bbbb cccc dddd eeee", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 0, true},
      {"lines spill below", "aaaa bbbb cccc dddd eeee", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, 0, true},
      {"spills sideways", "aaaa bbbb cccc", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 0, true},
      {"best fit shrinks it in", "aaaa bbbb cccc", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 10, false},
      {"too long at the minimum", "aaaa bbbb cccc", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 18, true},
      {"nothing", "", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text* text = Label({0, 0, 100, 50}, c.text, 20);
    text->set_horizontalOverflow(c.horizontal);
    text->set_verticalOverflow(c.vertical);
    if (c.bestFitMin > 0) {
      text->set_resizeTextForBestFit(true);
      text->set_resizeTextMinSize(c.bestFitMin);
      text->set_resizeTextMaxSize(20);
    }
    EXPECT_EQ(text->Overflows(), c.overflows);
  }
  Text* narrow = Label({0, 0, 10, 50}, "信", 20);  // a character wider than the line stays whole
  EXPECT_TRUE(narrow->Overflows());
  EXPECT_FALSE(narrow->Overflows({20, 24}));

  // A line in a box lower than its line (24) but as high as its letters (18, centred in the line):
  // drawn past the box only by the space below them, unless truncation drops the line.
  Text* low = Label({0, 0, 100, 21}, "aaaa", 20);
  low->set_verticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_FALSE(low->Overflows());
  EXPECT_TRUE(low->Overflows({100, 19}));
  low->set_verticalOverflow(VerticalWrapMode::Truncate);
  EXPECT_TRUE(low->Overflows());
}

TEST_F(TextTest, LayoutsAreCachedUntilTextOrMeasurerChange) {
  auto measurer = std::make_shared<CountingMeasurer>();
  // Installed before the label exists, so its layouts are measured by the counter.
  TextMeasurer::Set(measurer);
  Text* text = Label({0, 0, 100, 50}, "aaaa bbbb", 20);
  text->preferredHeight();
  int first = measurer->calls;
  for (int i = 0; i < 10; ++i) {
    text->preferredWidth();
    text->preferredHeight();
    text->DrawnLayout();
  }
  // The first loop may still measure, since preferred sizes and the drawn layout can need
  // different layouts. The strict check starts from this count.
  int warmed = measurer->calls;
  for (int i = 0; i < 10; ++i) text->DrawnLayout();
  EXPECT_EQ(measurer->calls, warmed);
  // Without this, a measurer that was never called would pass the equality above with zero on both
  // sides.
  EXPECT_GT(first, 0);
  text->set_text("cccc");
  text->preferredWidth();
  EXPECT_GT(measurer->calls, warmed);
  // The measurer is set for the whole program, so the counter must not stay installed for later
  // tests.
  TextMeasurer::Set(nullptr);
}

}  // namespace
}  // namespace ombrix::testing
