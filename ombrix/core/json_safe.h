// JSON from outside text (files, payloads from other processes) without exceptions: capped size and
// nesting, and number reads that check the stored kind and range before converting, because a plain
// get<int64_t>() wraps an out-of-range value silently.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

constexpr std::size_t kJsonMaxBytes = 1 << 20;
constexpr int kJsonMaxDepth = 64;

// The parsed value, or none with a short reason in error (when given).
OMBRIX_API std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr,
                                                   std::size_t maxBytes = kJsonMaxBytes, int maxDepth = kJsonMaxDepth);
// Same, keeping object keys in file order.
OMBRIX_API std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string* error = nullptr,
                                                                  std::size_t maxBytes = kJsonMaxBytes,
                                                                  int maxDepth = kJsonMaxDepth);

// Checked conversions of one value: none when the kind is wrong or the value does not fit. Integer reads
// accept a floating value only when it is whole and within ±2^53 (where a double is exact).
template <class Json> std::optional<std::int64_t> AsInt64(const Json& value);
template <class Json> std::optional<std::int32_t> AsInt32(const Json& value);
template <class Json> std::optional<float> AsFloat(const Json& value);
template <class Json> std::optional<double> AsDouble(const Json& value);
template <class Json> std::optional<bool> AsBool(const Json& value);
template <class Json> std::optional<std::string> AsString(const Json& value);

// ---- implementation ----

template <class Json>
std::optional<std::int64_t> AsInt64(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.template get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto u = value.template get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_float()) {
    // An integer literal beyond 64 bits arrives here rounded to a double: -9223372036854775809 becomes
    // exactly -2^63. Only up to 2^53 does a double hold every whole number, so only there can a whole
    // double stand for the number the text wrote.
    constexpr double kExactWholeLimit = 9007199254740992.0;  // 2^53
    double d = value.template get<double>();
    if (!(d >= -kExactWholeLimit && d <= kExactWholeLimit) || d != static_cast<double>(static_cast<std::int64_t>(d)))
      return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

template <class Json>
std::optional<std::int32_t> AsInt32(const Json& value) {
  auto wide = AsInt64(value);
  if (!wide || *wide < INT32_MIN || *wide > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*wide);
}

template <class Json>
std::optional<double> AsDouble(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.template get<double>();
}

template <class Json>
std::optional<float> AsFloat(const Json& value) {
  auto d = AsDouble(value);
  if (!d || !(*d >= -3.4028234663852886e38 && *d <= 3.4028234663852886e38)) return std::nullopt;
  return static_cast<float>(*d);
}

template <class Json>
std::optional<bool> AsBool(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.template get<bool>();
}

template <class Json>
std::optional<std::string> AsString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.template get<std::string>();
}

}  // namespace ombrix
