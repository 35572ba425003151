// Decimal formatting on the value's digits: the exact binary value is expanded to decimal digits once,
// then rounded half away from zero as the platform's formats do.
#include "game/format/text_format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>

#include "ombrix/core/string_table.h"
#include "ombrix/core/utf8.h"

namespace dreamweave {
namespace {

// value = ±0.d1d2d3… × 10^exponent; digits has no leading zero and is empty for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal ToDecimal(double value) {
  Decimal result;
  result.negative = std::signbit(value);
  if (value == 0) return result;
  // 41 significant digits hold every tie a float or a 15-digit double can meet exactly.
  char text[64];
  std::snprintf(text, sizeof text, "%.40e", std::fabs(value));
  std::string_view all(text);
  auto e = all.find('e');
  result.digits.push_back(all[0]);
  result.digits.append(all.substr(2, e - 2));
  result.exponent = std::atoi(text + e + 1) + 1;
  return result;
}

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Keeps the first keep digits, rounding half away from zero on the dropped ones.
Decimal RoundToDigits(Decimal d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) {
    StripTrailingZeros(d);
    return d;
  }
  if (keep < 0) {
    d.digits.clear();
    return d;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
  return d;
}

std::string FixedText(const Decimal& rounded, int decimals) {
  const Decimal d = RoundToDigits(rounded, rounded.exponent + decimals);
  std::string whole, fraction;
  for (int i = 0; i < d.exponent; ++i) whole.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
  if (whole.empty()) whole.push_back('0');
  for (int i = 0; i < decimals; ++i) {
    int index = d.exponent + i;
    fraction.push_back(index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0');
  }
  std::string text = (d.negative && !d.digits.empty()) ? "-" : "";
  text += whole;
  if (decimals > 0) {
    text.push_back('.');
    text.append(fraction);
  }
  return text;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// The general format: fixed from 10^-4 up to 10^precision, scientific outside.
std::string GeneralText(double value, int precision) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const Decimal d = RoundToDigits(ToDecimal(value), precision);
  if (d.digits.empty()) return "0";
  std::string text = d.negative ? "-" : "";
  const int power = d.exponent - 1;
  if (power >= precision || power < -4) {
    text.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      text.push_back('.');
      text.append(d.digits, 1);
    }
    text += fmt::format("E{}{:02}", power < 0 ? '-' : '+', std::abs(power));
    return text;
  }
  const int digitCount = static_cast<int>(d.digits.size());
  if (d.exponent <= 0) {
    text.append("0.").append(static_cast<std::size_t>(-d.exponent), '0').append(d.digits);
  } else if (digitCount <= d.exponent) {
    text.append(d.digits).append(static_cast<std::size_t>(d.exponent - digitCount), '0');
  } else {
    text.append(d.digits, 0, static_cast<std::size_t>(d.exponent)).append(".").append(d.digits, static_cast<std::size_t>(d.exponent));
  }
  return text;
}

std::string FixedWithPrecision(double value, int significant, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FixedText(RoundToDigits(ToDecimal(value), significant), decimals);
}

}  // namespace

std::string FormatFixed(double value, int decimals) { return FixedWithPrecision(value, 15, decimals); }
std::string FormatFixed(float value, int decimals) { return FixedWithPrecision(value, 7, decimals); }

std::string FormatD2(std::int64_t value) {
  if (value < 0) {
    // Through unsigned so that the lowest value has a magnitude.
    auto magnitude = static_cast<std::uint64_t>(-(value + 1)) + 1;
    return fmt::format("-{:02}", magnitude);
  }
  return fmt::format("{:02}", value);
}

std::string FormatClock(const ombrix::LocalDateTime& time) {
  return fmt::format("{:02}:{:02}:{:02}", time.hour, time.minute, time.second);
}

std::string FormatFloat(float value) { return GeneralText(value, 7); }
std::string FormatDouble(double value) { return GeneralText(value, 15); }

namespace {

// One unit of a span, "{0}小时" / "2 hours", its count in the unit's plural form.
std::string DurationUnit(const char* key, std::int64_t count) {
  return fmt::format(fmt::runtime(ombrix::StringTable::GetPlural(key, count)), FormatCount(count));
}

std::string DurationUnits(const char* bigKey, std::int64_t big, const char* smallKey, std::int64_t small) {
  if (small == 0) return DurationUnit(bigKey, big);
  return fmt::format(fmt::runtime(ombrix::StringTable::Get("time.two_units")), DurationUnit(bigKey, big),
                     DurationUnit(smallKey, small));
}

}  // namespace

std::string FormatDuration(std::int64_t seconds) {
  const std::int64_t s = std::max<std::int64_t>(seconds, 0);
  const std::int64_t minutes = s / 60, hours = s / 3600, days = s / 86400;
  if (s < 60) return DurationUnit("time.seconds", s);
  if (s < 3600) return DurationUnit("time.minutes", minutes);
  if (s < 86400) return DurationUnits("time.hours", hours, "time.minutes", minutes % 60);
  return DurationUnits("time.days", days, "time.hours", hours % 24);
}

std::string FormatCount(std::int64_t value) {
  // Through unsigned so that the lowest value has a magnitude.
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  const std::string& separator = ombrix::StringTable::Get("number.group_separator");
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text.push_back(digits[i]);
  }
  return text;
}

namespace {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The length of the white-space character starting at `at`, or 0.
std::size_t WhiteSpaceAt(std::string_view text, std::size_t at) {
  const auto c = ombrix::DecodeUtf8(text.substr(at));
  return c && IsWhiteSpace(c->codePoint) ? c->length : 0;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t length = WhiteSpaceAt(text, begin);
    if (length == 0) break;
    begin += length;
  }
  text.remove_prefix(begin);
  // From the end: step back over continuation bytes to each character's lead.
  while (!text.empty()) {
    std::size_t lead = text.size() - 1;
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    const std::size_t length = WhiteSpaceAt(text, lead);
    if (length == 0 || lead + length != text.size()) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace dreamweave
