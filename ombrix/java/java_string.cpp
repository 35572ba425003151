// UTF-8 <-> UTF-16 conversion and Java strings through NewString/GetStringRegion.
#include "ombrix/java/java_string.h"

#include "ombrix/core/utf8.h"
#include "ombrix/java/java_exception.h"

namespace ombrix {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for the whole result: a sequence of one to three bytes gives one unit, four bytes give
  // two, and a malformed byte gives one.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A malformed sequence stands for one replacement character per byte.
    const auto character = DecodeUtf8(text.substr(i));
    char32_t cp = character ? character->codePoint : kReplacement;
    i += character ? character->length : 1;
    // Code points above the BMP need a surrogate pair. U+1F600 less 0x10000 is 0xF600: its top
    // bits 0x3D give 0xD83D, its low ten bits 0x200 give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end falls
    // through to the replacement branch.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // Steps over the low half, which would otherwise be replaced as unpaired on the next pass.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

JavaLocalRef<jstring> ToJavaString(JNIEnv* env, std::string_view text) {
  std::u16string units = Utf8ToUtf16(text);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // The length is passed explicitly, so an embedded NUL does not end the string.
  jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  ThrowIfJavaException(env);
  return JavaLocalRef<jstring>(env, result);
}

std::optional<std::string> FromJavaString(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::nullopt;
  jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  // Copies into our own buffer, so there is nothing to release if the next line throws.
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  ThrowIfJavaException(env);
  return Utf16ToUtf8(units);
}

}  // namespace ombrix
