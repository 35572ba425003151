// Text forms of the layer's enumerations: the member names, as the bridge's messages print them.
#include <string>

#include "velmora/velmora_ad_network_type.h"
#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_banner_alignment.h"

namespace velmora {

std::string ToString(VelmoraAdType type) {
  switch (type) {
    case VelmoraAdType::RewardVideo: return "RewardVideo";
    case VelmoraAdType::Interstitial: return "Interstitial";
    case VelmoraAdType::Banner: return "Banner";
    case VelmoraAdType::Splash: return "Splash";
    case VelmoraAdType::ExpressFeed: return "ExpressFeed";
    case VelmoraAdType::NativeFeed: return "NativeFeed";
  }
  // A value cast from a number outside the list prints as that number, as the platform's enums do.
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(VelmoraAdNetworkType type) {
  switch (type) {
    case VelmoraAdNetworkType::Unknown: return "Unknown";
    case VelmoraAdNetworkType::Corvex: return "Corvex";
    case VelmoraAdNetworkType::Galden: return "Galden";
    case VelmoraAdNetworkType::Velmora: return "Velmora";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(VelmoraBannerAlignment alignment) {
  switch (alignment) {
    case VelmoraBannerAlignment::Top: return "Top";
    case VelmoraBannerAlignment::Bottom: return "Bottom";
  }
  return std::to_string(static_cast<std::int32_t>(alignment));
}

}  // namespace velmora
