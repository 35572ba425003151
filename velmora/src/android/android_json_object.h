// Turns a payload map into an org.json.JSONObject for one Java call: each value goes through the put
// overload of its exact type (boolean, int, long, double; an enumeration as its int; anything else as
// its text). Entries with an empty key or a null value are skipped; a failing entry is logged and left out.
#pragma once
#include <jni.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ombrix/java/java_ref.h"

namespace velmora {

/// A JSONObject being filled; lives on the calling thread for one Java call.
class AndroidJsonObject {
 public:
  /// A new empty JSONObject; throws when the JVM cannot make one.
  static AndroidJsonObject Create();

  void Put(const std::string& key, bool value);
  void Put(const std::string& key, std::int32_t value);
  void Put(const std::string& key, std::int64_t value);
  void Put(const std::string& key, double value);
  /// A Java String (JSONObject has no put(String, String): it goes in as an Object).
  void PutText(const std::string& key, std::string_view value);

  ombrix::JavaLocalRef<jobject> Take() { return std::move(object_); }

 private:
  explicit AndroidJsonObject(ombrix::JavaLocalRef<jobject> object) : object_(std::move(object)) {}
  ombrix::JavaLocalRef<jobject> object_;
};

namespace android_json {

void LogEntryFailure(const std::string& key, const char* message);
void LogBuildFailure(const char* message);

// The text form of a value with no put overload of its own.
template <typename T>
std::string TextOf(const T& value) {
  if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    return ToString(value);  // found by argument-dependent lookup
  }
}

// Puts one value by its exact type; null (std::monostate) never reaches here.
template <typename T>
void PutValue(AndroidJsonObject& json, const std::string& key, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    json.Put(key, value);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    json.Put(key, value);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    json.Put(key, value);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    json.Put(key, static_cast<double>(value));
  } else if constexpr (std::is_enum_v<T>) {
    json.Put(key, static_cast<std::int32_t>(value));
  } else {
    json.PutText(key, TextOf(value));
  }
}

template <typename V>
bool IsNull(const V& value) {
  if constexpr (requires { std::holds_alternative<std::monostate>(value); }) {
    return std::holds_alternative<std::monostate>(value);
  } else {
    return false;
  }
}

template <typename V>
void PutEntry(AndroidJsonObject& json, const std::string& key, const V& value) {
  if constexpr (requires { std::visit([](const auto&) {}, value); }) {
    std::visit(
        [&](const auto& alternative) {
          using A = std::decay_t<decltype(alternative)>;
          if constexpr (!std::is_same_v<A, std::monostate>) PutValue(json, key, alternative);
        },
        value);
  } else {
    PutValue(json, key, value);
  }
}

}  // namespace android_json

/// The JSONObject of `dictionary` (pairs of key and value, in order), or a null reference when the map is
/// empty or the object could not be made. A value is a variant (std::monostate as null) or a plain value.
template <typename Dictionary>
ombrix::JavaLocalRef<jobject> BuildJsonObject(const Dictionary& dictionary) {
  if (dictionary.empty()) return {};
  std::optional<AndroidJsonObject> json;
  try {
    json.emplace(AndroidJsonObject::Create());
    for (const auto& [key, value] : dictionary) {
      if (key.empty() || android_json::IsNull(value)) continue;
      try {
        android_json::PutEntry(*json, key, value);
      } catch (const std::exception& failure) {
        android_json::LogEntryFailure(key, failure.what());
      }
    }
  } catch (const std::exception& failure) {
    android_json::LogBuildFailure(failure.what());
  }
  return json ? json->Take() : ombrix::JavaLocalRef<jobject>();
}

}  // namespace velmora
