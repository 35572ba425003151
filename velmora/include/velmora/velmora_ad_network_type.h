// Advertising networks the native library may mediate. Part of the public surface for callers that
// classify adverts; no operation of the layer takes or returns it.
#pragma once
#include <cstdint>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// An advertising network. Plain value type; safe to use from any thread.
enum class VelmoraAdNetworkType : std::int32_t {
  Unknown = 0,
  Corvex = 1,
  Galden = 2,
  Velmora = 3,
};

/// The member name ("Unknown", "Corvex", ...).
VELMORA_API std::string ToString(VelmoraAdNetworkType type);

}  // namespace velmora
