// Placement options of a banner or splash show.
#pragma once
#include <cstdint>

#include "velmora/velmora_banner_alignment.h"

namespace velmora {

/// Mutable placement options, made per show call. Not synchronised: use from one thread.
struct VelmoraAdShowOptions final {
  VelmoraBannerAlignment BannerAlignment = VelmoraBannerAlignment::Bottom;
  std::int32_t BannerOffset = 0;
};

}  // namespace velmora
