// Small text helpers shared by the layer's records: nullable-string tests, the "<null>" placeholder and
// the masked secret of text forms, and the culture-invariant integer parse of app ids.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::text {

inline bool IsNullOrEmpty(const std::optional<std::string>& value) { return !value || value->empty(); }

// The value itself, or "" for null.
inline std::string_view OrEmpty(const std::optional<std::string>& value) {
  return value ? std::string_view(*value) : std::string_view();
}

// The value, or "<null>" when null or empty.
inline std::string_view OrNullMark(const std::optional<std::string>& value) {
  return IsNullOrEmpty(value) ? std::string_view("<null>") : std::string_view(*value);
}

// A secret as text forms show it: "<null>" when null or empty, "***" otherwise; never the value.
inline std::string_view Masked(const std::optional<std::string>& secret) {
  return IsNullOrEmpty(secret) ? std::string_view("<null>") : std::string_view("***");
}

inline std::string_view Bool(bool value) { return value ? "True" : "False"; }

// A decimal 64-bit integer with optional surrounding white space and one leading sign; none when the
// text holds anything else or the value does not fit.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace velmora::text
