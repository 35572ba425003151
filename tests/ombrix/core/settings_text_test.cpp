// The number readers of NAME=VALUE settings: the whole value is the number, in range, or it is refused,
// so "--ads latency=0.5s" or "--platform code=99999999999" is an error rather than a silent cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "ombrix/core/settings_text.h"

namespace ombrix {
namespace {

TEST(SettingsTextTest, ReadsWholeNumbersOnly) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"1001", 1001},       {"-3", -3},          {"0", 0},           {"2147483647", 2147483647},
      {"2147483648", {}},   {"", {}},            {"12s", {}},        {" 12", {}},
      {"1.5", {}},          {"+5", {}},          {"0x10", {}},       {"-", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSettingInteger<std::int32_t>(c.text), c.value) << "'" << c.text << "'";
  // The range is the asked type's: a slot id past int32 is still one.
  EXPECT_EQ(ReadSettingInteger<std::int64_t>("9000000000"), 9000000000LL);
}

TEST(SettingsTextTest, ReadsSecondsWithinTheLimit) {
  struct Case {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"0.25", 0.25}, {"3", 3.0},     {"0", 0.0},     {"60", 60.0},   {"60.001", {}}, {"-0.1", {}},
      {"inf", {}},    {"nan", {}},    {"", {}},       {"1e1", 10.0},  {"0.5s", {}},   {".", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSettingSeconds(c.text, 60), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace ombrix
