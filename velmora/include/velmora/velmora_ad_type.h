// Kinds of advert the layer can name, and their text form (the member name).
// Plain value type; safe to use from any thread.
#pragma once
#include <cstdint>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// The kind of an advert. Values are stable: the platform bridge sends them as numbers.
enum class VelmoraAdType : std::int32_t {
  RewardVideo = 0,
  Interstitial = 1,
  Banner = 2,
  Splash = 3,
  ExpressFeed = 4,
  NativeFeed = 5,
};

/// The member name ("RewardVideo", "ExpressFeed", ...); the number in decimal for a value outside the list.
VELMORA_API std::string ToString(VelmoraAdType type);

}  // namespace velmora
