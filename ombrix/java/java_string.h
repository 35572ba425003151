// Text between C++ (UTF-8) and Java (UTF-16). Goes through UTF-16 with NewString/GetStringRegion, never
// through JNI's modified UTF-8, so characters outside the BMP (emoji) and NUL survive a round trip.
#pragma once
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/java/java_ref.h"

namespace ombrix {

// Invalid UTF-8 sequences become U+FFFD.
OMBRIX_API std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
OMBRIX_API std::string Utf16ToUtf8(std::u16string_view text);

// A new java.lang.String; throws JavaException when the JVM cannot make it (out of memory).
OMBRIX_API JavaLocalRef<jstring> ToJavaString(JNIEnv* env, std::string_view text);
// The string's text; nullopt for a null reference.
OMBRIX_API std::optional<std::string> FromJavaString(JNIEnv* env, jstring text);

}  // namespace ombrix
