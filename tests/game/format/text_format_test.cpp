// The platform number and text formats, and the saturating conversions, row by row.
#include "game/format/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/format/checked_math.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {
namespace {

// Pins the exact text made from numbers, trimmed strings, durations and counts, and the edge
// results of turning floats into integers. Most tests walk a table and trace the row, so a failure
// shows which one broke. Durations and counts follow the language set in ombrix::StringTable,
// which the tests share. A test that switches to English therefore resets it afterwards, because
// the other tests expect the Chinese forms.
TEST(TextFormat, FixedDecimalsRoundHalfAwayFromZeroOnTheDecimalValue) {
  struct {
    double value;
    bool asFloat;
    int decimals;
    const char* expected;
  } cases[] = {
      {1125.0 / 1000.0, false, 2, "1.13"},  // printf: 1.12
      {2675.0 / 1000.0, false, 2, "2.68"},  // printf: 2.67 (binary value just below)
      {2675.0f / 1000.0f, true, 2, "2.68"},
      {1.005, false, 2, "1.01"},
      {-1.125, false, 2, "-1.13"},
      {-0.001, false, 2, "0.00"},
      {0.0, false, 2, "0.00"},
      {999.999f, true, 2, "1000.00"},
      {123.456789f, true, 2, "123.46"},
      {0.5, false, 0, "1"},
      {2.5, false, 0, "3"},
      {-2.5, false, 0, "-3"},
      {1e20, false, 2, "100000000000000000000.00"},
      {16777216.0f, true, 2, "16777220.00"},  // 7 significant digits first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The table holds doubles, and a float survives the trip through double unchanged, so the cast
    // restores the original value and picks the float overload. The overload matters: 16777216 as
    // a float is first cut to seven digits, 1.677722E+07, and so prints as 16777220.00.
    std::string text = c.asFloat ? FormatFixed(static_cast<float>(c.value), c.decimals) : FormatFixed(c.value, c.decimals);
    EXPECT_EQ(text, c.expected);
  }
}

// Plain notation runs from 0.0001 up to just below 1E+07: 9999999 stays plain, while 1e7 and
// 0.00001 switch to an exponent of at least two digits.
TEST(TextFormat, FloatDefaultTextHasSevenSignificantDigits) {
  struct {
    float value;
    const char* expected;
  } cases[] = {
      {25.0f, "25"},        {12.5f, "12.5"},           {0.1f, "0.1"},           {-3.25f, "-3.25"},
      {0.0f, "0"},          {1e7f, "1E+07"},           {16777216.0f, "1.677722E+07"},
      {9999999.0f, "9999999"}, {1234567.8f, "1234568"}, {0.0001f, "0.0001"},     {0.00001f, "1E-05"},
      {1.0f / 3.0f, "0.3333333"}, {3.4028235e38f, "3.402823E+38"},
      {std::numeric_limits<float>::infinity(), "Infinity"}, {std::nanf(""), "NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFloat(c.value), c.expected);
  }
}

TEST(TextFormat, InsertionD2AndClock) {
  EXPECT_EQ(FormatText("文件是否存在: {0}", true), "文件是否存在: True");
  EXPECT_EQ(FormatText("{0}/{1}", false, 12.5f), "False/12.5");
  EXPECT_EQ(FormatText("升级了！当前等级：{0}，一共升了{1}级", 3, std::int64_t{2}), "升级了！当前等级：3，一共升了2级");
  EXPECT_EQ(FormatD2(5), "05");
  EXPECT_EQ(FormatD2(123), "123");
  // The two digits are counted without the sign, so -5 becomes -05 and not -5.
  EXPECT_EQ(FormatD2(-5), "-05");
  // The magnitude of this value is 2^63, one more than an int64 can hold, so code that negates the
  // number before taking its digits would overflow.
  EXPECT_EQ(FormatD2(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(FormatClock({2026, 12, 22, 7, 5, 9}), "07:05:09");
}

TEST(TextFormat, TrimRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"  ab \t\r\n", "ab"},
      {"\u3000QUILL\u3000", "QUILL"},                   // full-width space of Chinese input methods
      {"\u00A0\u2007a b\u202F\u205F", "a b"},           // no-break and narrow spaces; inner ones stay
      {"\u2028\u2029\u0085\u1680x\u200A", "x"},        // separators, NEL, ogham and hair space
      {"\u200Bx\uFEFF", "\u200Bx\uFEFF"},               // zero-width space and BOM are not white space
      {"\u3000\u3000", ""},
      {"", ""},
      {"\xC0\xA0x", "\xC0\xA0x"},                       // an overlong space is not decoded
      {"x\xE3\x80", "x\xE3\x80"},                       // a cut-off sequence is kept
      {"\xA0x\xA0", "\xA0x\xA0"},                       // stray continuation bytes are kept
      {"\u4E2D\u3000", "\u4E2D"},                        // a Chinese character before the space stays whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(TrimWhiteSpace(c.input), c.expected);
  }
}

// At most two neighbouring units are shown and the rest is dropped, not rounded: 3599 seconds are
// 59 minutes, and 7500 = 2 * 3600 + 5 * 60. A second unit of zero is left out, and negative time
// counts as 0 seconds.
TEST(TextFormat, DurationsForThePlayer) {
  struct {
    std::int64_t seconds;
    const char* expected;
  } cases[] = {{-5, "0秒"},        {59, "59秒"},          {60, "1分钟"},   {3599, "59分钟"},
               {3600, "1小时"},    {7500, "2小时5分钟"},  {86399, "23小时59分钟"},
               {86400, "1天"},     {277200, "3天5小时"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatDuration(c.seconds), c.expected);
  }
}

// Every other language's forms are its table's: these cases switch to English and back.
class EnglishTextFormat : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, so the English cases never run against another
  // language.
  void SetUp() override { ASSERT_TRUE(ombrix::StringTable::SetLanguage("en")); }
  void TearDown() override { ombrix::StringTable::Reset(); }
};

// Each unit picks its own form, as in "1 day 1 hour" against "2 hours 5 minutes", and the number
// in front is grouped like any count: 1,000 days.
TEST_F(EnglishTextFormat, DurationsCountEachUnitInItsPluralForm) {
  struct {
    std::int64_t seconds;
    const char* expected;
  } cases[] = {{-5, "0 seconds"},          {1, "1 second"},        {45, "45 seconds"},
               {60, "1 minute"},           {720, "12 minutes"},    {3600, "1 hour"},
               {3660, "1 hour 1 minute"},  {7500, "2 hours 5 minutes"},
               {86400, "1 day"},           {90000, "1 day 1 hour"}, {273600, "3 days 4 hours"},
               {1000LL * 86400, "1,000 days"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatDuration(c.seconds), c.expected);
  }
}

TEST(TextFormat, CountsGroupThousandsOnlyWhereTheLanguageDoes) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  struct {
    std::int64_t value;
    const char* chinese;
    const char* english;
  } cases[] = {{0, "0", "0"},
               {999, "999", "999"},
               {1000, "1000", "1,000"},
               {12345, "12345", "12,345"},
               {-1234567, "-1234567", "-1,234,567"},
               {kMin, "-9223372036854775808", "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatCount(c.value), c.chinese);
    ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
    EXPECT_EQ(FormatCount(c.value), c.english);
    // Reset within the loop, because the next row's first check reads the Chinese form again.
    ombrix::StringTable::Reset();
  }
}

TEST(CheckedMath, ConversionsSaturateAndRoundTiesToEven) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(SaturatingToInt64(1e30f), kMax);
  EXPECT_EQ(SaturatingToInt64(-1e30f), kMin);
  // The largest int64 is 2^63 - 1, which no float can hold; converted to float it becomes 2^63
  // too. A range check using only "greater than" would let this value through to a cast whose
  // result is undefined.
  EXPECT_EQ(SaturatingToInt64(9.2233720e18f), kMax);  // rounds to 2^63 as a float
  // NaN is false in every ordered comparison, so range checks alone do not catch it.
  EXPECT_EQ(SaturatingToInt64(std::nanf("")), 0);
  // The fraction is cut off towards zero; rounding down would give -53.
  EXPECT_EQ(SaturatingToInt64(-52.9f), -52);
  EXPECT_EQ(RoundHalfEvenToInt64(39.6f), 40);
  // A tie goes to the even neighbour: 8.5 gives 8 and 9.5 gives 10, where std::round would give 9
  // and 10.
  EXPECT_EQ(RoundHalfEvenToInt64(8.5f), 8);
  EXPECT_EQ(RoundHalfEvenToInt64(9.5f), 10);
  EXPECT_EQ(RoundHalfEvenToInt64(-2.5f), -2);
  EXPECT_EQ(RoundHalfEvenToInt64(-0.4f), 0);
  // Signed overflow is undefined in C++, so the sum has to be kept in range before it is formed,
  // not corrected afterwards.
  EXPECT_EQ(SaturatingAdd<std::int64_t>(kMax, 1), kMax);
  EXPECT_EQ(SaturatingAdd<std::int64_t>(kMin, -1), kMin);
}

}  // namespace
}  // namespace dreamweave
