// VelmoraAdRequest and its Builder: the slot-id checks that raise, field copies and the round trip
// through ToBuilder.
#include "velmora/velmora_ad_request.h"

#include "velmora/velmora_argument_error.h"

namespace velmora {

using Builder = VelmoraAdRequest::Builder;

// Throws before the assignment, so a refused value such as 0 leaves the earlier id in the builder.
Builder& Builder::WithSpaceId(std::int64_t value) {
  if (value <= 0) throw VelmoraArgumentOutOfRangeError("value", "SpaceId must be greater than zero.");
  spaceId = value;
  return *this;
}

// The text setters store what they get, including an empty string; ToBridgePayload is where null
// and empty texts are left out.
Builder& Builder::WithExtra1(std::optional<std::string> value) { extra1 = std::move(value); return *this; }
Builder& Builder::WithUserId(std::optional<std::string> value) { userId = std::move(value); return *this; }
Builder& Builder::WithRewardName(std::optional<std::string> value) { rewardName = std::move(value); return *this; }
Builder& Builder::WithRewardAmount(std::int32_t value) { rewardAmount = value; return *this; }
Builder& Builder::WithQuery(std::optional<std::string> value) { query = std::move(value); return *this; }

// Width and height are set as a pair and without a range check, which lets ToBuilder pass -1 for a
// missing side.
Builder& Builder::WithExpressViewSize(std::int32_t width, std::int32_t height) {
  expressViewWidth = width;
  expressViewHeight = height;
  return *this;
}

Builder& Builder::WithExpressImageSize(std::int32_t width, std::int32_t height) {
  expressImageWidth = width;
  expressImageHeight = height;
  return *this;
}

Builder& Builder::WithMinaId(std::int64_t value) { minaId = value; return *this; }

// Covers a builder whose id was not set, which WithSpaceId cannot catch. The request copies the
// fields, so the builder can be changed and used again without affecting it.
std::shared_ptr<const VelmoraAdRequest> Builder::Build() const {
  if (spaceId <= 0)
    throw VelmoraInvalidOperationError("SpaceId must be set to a value greater than zero before building the request.");
  return std::shared_ptr<const VelmoraAdRequest>(new VelmoraAdRequest(*this));
}

VelmoraAdRequest::VelmoraAdRequest(const Builder& b)
    : spaceId_(b.spaceId),
      extra1_(b.extra1),
      userId_(b.userId),
      rewardName_(b.rewardName),
      rewardAmount_(b.rewardAmount),
      query_(b.query),
      expressViewWidth_(b.expressViewWidth),
      expressViewHeight_(b.expressViewHeight),
      expressImageWidth_(b.expressImageWidth),
      expressImageHeight_(b.expressImageHeight),
      minaId_(b.minaId) {}

Builder VelmoraAdRequest::ToBuilder() const {
  Builder b;
  b.WithSpaceId(spaceId_).WithExtra1(extra1_).WithUserId(userId_).WithRewardName(rewardName_).WithQuery(query_);
  if (rewardAmount_) b.WithRewardAmount(*rewardAmount_);
  // Calls the setter only when a side is set, so an unset size stays unset in the copy. Should
  // just one side be present, the other becomes -1: width 300 with no height gives (300, -1).
  if (expressViewWidth_ || expressViewHeight_)
    b.WithExpressViewSize(expressViewWidth_.value_or(-1), expressViewHeight_.value_or(-1));
  if (expressImageWidth_ || expressImageHeight_)
    b.WithExpressImageSize(expressImageWidth_.value_or(-1), expressImageHeight_.value_or(-1));
  if (minaId_) b.WithMinaId(*minaId_);
  return b;
}

}  // namespace velmora
