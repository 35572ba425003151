// Where a banner sits on screen. Sent to the platform as its number (Top 0, Bottom 1).
#pragma once
#include <cstdint>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// Vertical placement of a banner. Plain value type; safe to use from any thread.
enum class VelmoraBannerAlignment : std::int32_t {
  Top = 0,
  Bottom = 1,
};

/// The member name ("Top" or "Bottom").
VELMORA_API std::string ToString(VelmoraBannerAlignment alignment);

}  // namespace velmora
