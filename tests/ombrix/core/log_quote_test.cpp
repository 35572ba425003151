// Outside text quoted in log lines: readable text as it is, anything that could break or forge a line
// escaped, and a cap that never cuts a character.
#include <gtest/gtest.h>

#include "ombrix/core/log_quote.h"

namespace ombrix {
namespace {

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
