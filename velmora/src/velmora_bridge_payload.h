// The key/value maps a platform bridge turns into its native JSON objects: one for an advert request,
// one for show options. Keys keep their insertion order; values keep their exact type so the bridge can
// pick the matching native type.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "velmora/velmora_ad_request.h"
#include "velmora/velmora_ad_show_options.h"

namespace velmora {

// std::monostate stands for a null value (skipped by the bridge).
using VelmoraPayloadValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;
using VelmoraBridgePayload = std::vector<std::pair<std::string, VelmoraPayloadValue>>;

// "space_id" always; texts only when neither null nor empty; optional numbers whenever set (zero too).
VelmoraBridgePayload ToBridgePayload(const VelmoraAdRequest& request);
// "banner_baseline" (the alignment's number) and "banner_offset", both always.
VelmoraBridgePayload ToBridgePayload(const VelmoraAdShowOptions& options);

}  // namespace velmora
