// Outside text quoted in log lines: readable text as it is, anything that could break or forge a line
// escaped, and a cap that never cuts a character; and the UTF-8 decoder it reads the text with.
#include <gtest/gtest.h>

#include "ombrix/core/log_quote.h"
#include "ombrix/core/utf8.h"

namespace ombrix {
namespace {

TEST(Utf8Test, DecodesOnlyWellFormedSequences) {
  struct Case {
    std::string bytes;
    char32_t codePoint;  // 0: not a character
    std::size_t length;
  } cases[] = {
      {"a", U'a', 1},
      {"é!", U'é', 2},
      {"中文", U'中', 3},
      {"💾", U'💾', 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},  // the last code point
      {"", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xF7\xBF\xBF\xBF", 0, 0},
      {"\xED\xA0\x80", 0, 0},  // a surrogate
      {"\xED\xBF\xBF", 0, 0},
      {"\xC0\xAF", 0, 0},  // overlong forms
      {"\xE0\x80\xAF", 0, 0},
      {"\xE4\xB8", 0, 0},  // cut off
      {"\xE4\xB8x", 0, 0},
      {"\x80", 0, 0},  // a stray continuation byte
      {"\xFF", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QuoteForLog(c.bytes));
    const auto decoded = DecodeUtf8(c.bytes);
    ASSERT_EQ(decoded.has_value(), c.codePoint != 0);
    if (!decoded) continue;
    EXPECT_EQ(decoded->codePoint, c.codePoint);
    EXPECT_EQ(decoded->length, c.length);
  }
  std::string out;
  for (char32_t codePoint : {U'a', U'中', U'💾', char32_t{0xD800}, char32_t{0x110000}}) AppendUtf8(out, codePoint);
  EXPECT_EQ(out, "a中💾\uFFFD\uFFFD");
}

// The walks of text layout and of an input field's backspace: whole characters from either end, and a
// broken byte as one character, so neither walk stops or swallows the text around it.
TEST(Utf8Test, CharacterLengthsFromEitherEnd) {
  struct Case {
    std::string bytes;
    std::size_t first, last;
  } cases[] = {
      {"", 0, 0},          {"ab", 1, 1},          {"中a", 3, 1},        {"a中", 1, 3},
      {"💾中", 4, 3},      {"\x80中", 1, 3},      {"中\x80", 3, 1},     {"\xE4\xB8", 1, 1},
      {"a\xE4\xB8", 1, 1}, {"\xFF💾", 1, 4},       {"\xE4\xB8\xAD\xAD", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QuoteForLog(c.bytes));
    EXPECT_EQ(Utf8CharacterLength(c.bytes), c.first);
    EXPECT_EQ(LastUtf8CharacterLength(c.bytes), c.last);
  }
}

TEST(QuoteForLogTest, EscapesWhatCouldBreakALineAndKeepsReadableText) {
  struct Case {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain words", "plain words"},
      {"存档原始JSON内容 {\"lv\":3}", "存档原始JSON内容 {\"lv\":3}"},
      {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
      {"[Info] forged\n[Error] line", "[Info] forged\\n[Error] line"},
      {std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7F"},
      {"sep\u2028par\u2029nel\u0085", "sep\\u2028par\\u2029nel\\u0085"},
      {"bad \xff byte \xc3", "bad \\xFF byte \\xC3"},  // lone and unfinished sequences
      {"overlong \xc0\xaf surrogate \xed\xa0\x80", "overlong \\xC0\\xAF surrogate \\xED\\xA0\\x80"},
      {"emoji 💾 é", "emoji 💾 é"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QuoteForLog(c.text), c.quoted);
  }
}

TEST(QuoteForLogTest, LongTextIsCutAtACharacterAndSaysHowLongItWas) {
  const std::string huge(3 << 20, '\n');
  const std::string quoted = QuoteForLog(huge);
  EXPECT_EQ(quoted.find('\n'), std::string::npos);
  EXPECT_LT(quoted.size(), 2 * kLogQuoteMaxBytes);
  EXPECT_TRUE(quoted.ends_with("… (3145728 bytes in all)")) << quoted.substr(quoted.size() - 40);

  EXPECT_EQ(QuoteForLog("ab存", 4), "ab… (5 bytes in all)");  // the 3-byte character does not fit
  EXPECT_EQ(QuoteForLog("ab存", 5), "ab存");
  EXPECT_EQ(QuoteForLog("abcdef", 6), "abcdef");
}

}  // namespace
}  // namespace ombrix
