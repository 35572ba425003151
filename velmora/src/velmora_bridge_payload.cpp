// Request and show-option payloads in the key order the native side documents.
#include "velmora_bridge_payload.h"

#include "velmora_text.h"

namespace velmora {
namespace {

// Null and empty text are treated alike: the key is left out and not sent with an empty value.
void AddText(VelmoraBridgePayload& payload, const char* key, const std::optional<std::string>& value) {
  if (!text::IsNullOrEmpty(value)) payload.emplace_back(key, *value);
}

// Tests presence and not value, so a set 0 is sent. The Number type picks the variant alternative,
// keeping 32-bit and 64-bit integers distinct.
template <class Number>
void AddNumber(VelmoraBridgePayload& payload, const char* key, const std::optional<Number>& value) {
  if (value) payload.emplace_back(key, *value);
}

}  // namespace

// The order of these calls is the order of the keys, so a new field has to be added at its
// documented place.
VelmoraBridgePayload ToBridgePayload(const VelmoraAdRequest& r) {
  VelmoraBridgePayload payload;
  payload.emplace_back("space_id", r.SpaceId());
  AddText(payload, "extra1", r.Extra1());
  AddText(payload, "user_id", r.UserId());
  AddText(payload, "reward_name", r.RewardName());
  AddNumber(payload, "reward_amount", r.RewardAmount());
  AddText(payload, "query", r.Query());
  AddNumber(payload, "express_width", r.ExpressViewWidth());
  AddNumber(payload, "express_height", r.ExpressViewHeight());
  AddNumber(payload, "express_image_width", r.ExpressImageWidth());
  AddNumber(payload, "express_image_height", r.ExpressImageHeight());
  AddNumber(payload, "mina_id", r.MinaId());
  return payload;
}

VelmoraBridgePayload ToBridgePayload(const VelmoraAdShowOptions& options) {
  // The cast stores the alignment as the variant's 32-bit integer.
  return {{"banner_baseline", static_cast<std::int32_t>(options.BannerAlignment)},
          {"banner_offset", options.BannerOffset}};
}

}  // namespace velmora
