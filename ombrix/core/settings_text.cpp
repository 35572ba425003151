// The seconds reader of settings text; from_chars, so the reading does not depend on the C locale.
#include "ombrix/core/settings_text.h"

#include <cmath>

namespace ombrix {

std::optional<double> ReadSettingSeconds(std::string_view text, double maxSeconds) {
  double out = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(out) || out < 0 ||
      out > maxSeconds)
    return std::nullopt;
  return out;
}

}  // namespace ombrix
