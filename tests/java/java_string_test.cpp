// Text through the JVM: UTF-8 -> UTF-16 -> Java -> back, for Chinese, emoji (outside the BMP) and NUL,
// plus the replacement of malformed input on both sides.
#include <gtest/gtest.h>

#include "jvm_test_environment.h"
#include "ombrix/java/java_class.h"
#include "ombrix/java/java_string.h"

namespace ombrix {
namespace {

using testing::JvmTest;

// Checks text conversion in two ways. The fixture tests send strings through Java and compare the
// echoed text, the UTF-16 code units and the length Java reports; the last test calls the
// converters directly, without the JvmTest fixture, on input that is not well formed.
constexpr const char* kProbe = "com.velmora.ombrix.probe.InteropProbe";

class JavaStringTest : public JvmTest {
 protected:
  JavaClass probe_ = JavaClass::Find(kProbe);
};

TEST_F(JavaStringTest, TextSurvivesARoundTripThroughJava) {
  struct Case {
    const char* name;
    // Holds UTF-8. The embedded NUL case passes its length of 3 explicitly, since building from
    // the literal alone would stop after the a.
    std::string text;
    std::string codeUnits;  // as Java sees it
    // Counts UTF-16 units, not characters: U+1F389 becomes the pair d83c df89 and so has length 2.
    int javaLength;
  } cases[] = {
      {"ascii", "hello", "0068 0065 006c 006c 006f", 5},
      {"empty", "", "", 0},
      {"chinese", "奖励", "5956 52b1", 2},
      {"emoji outside the BMP", "\xF0\x9F\x8E\x89", "d83c df89", 2},
      {"embedded NUL", std::string("a\0b", 3), "0061 0000 0062", 3},
      {"mixed", "金币x2 \xF0\x9F\x92\xB0", "91d1 5e01 0078 0032 0020 d83d dcb0", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(probe_.CallStatic<std::optional<std::string>>("echo", "(Ljava/lang/String;)Ljava/lang/String;", c.text),
              c.text);
    EXPECT_EQ(probe_.CallStatic<std::optional<std::string>>("codeUnits", "(Ljava/lang/String;)Ljava/lang/String;",
                                                           c.text),
              c.codeUnits);
    EXPECT_EQ(probe_.CallStatic<std::int32_t>("length", "(Ljava/lang/String;)I", c.text), c.javaLength);
  }
}

TEST_F(JavaStringTest, NullJavaStringReadsAsNoText) {
  // A null string must stay distinct from an empty one, which the round trip above returns as
  // text.
  EXPECT_EQ(probe_.CallStatic<std::optional<std::string>>("nothing", "()Ljava/lang/String;"), std::nullopt);
  EXPECT_EQ(FromJavaString(JavaVirtualMachine::Env(), nullptr), std::nullopt);
}

TEST(JavaStringConversion, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xFFz"), u"a\uFFFDz");                   // invalid lead byte
  // Each undecodable byte gives its own U+FFFD, so two stray bytes give two and the encoded
  // surrogate below gives three.
  EXPECT_EQ(Utf8ToUtf16("a\xE5\xA5"), u"a\uFFFD\uFFFD");           // truncated sequence
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");             // overlong form
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");   // encoded surrogate
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD83C})), "\xEF\xBF\xBD");  // unpaired surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F389"), "\xF0\x9F\x8E\x89");
}

}  // namespace
}  // namespace ombrix
