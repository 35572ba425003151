// The immutable description of one advert load (slot, user, reward, express sizes), made with its
// fluent Builder and given to VelmoraAdNative. Optional numbers are std::optional; nullable texts are
// std::optional<std::string> (std::nullopt is null, "" is empty).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// One advert request. `SpaceId` is always greater than zero in a built request.
///
/// Threading: immutable once built; share the `std::shared_ptr<const VelmoraAdRequest>` that `Build`
/// returns freely between threads.
class VELMORA_API VelmoraAdRequest final {
 public:
  /// Collects the fields of a request. Mutable and not safe for use from several threads at once.
  /// Every setter except `Build` returns the same builder.
  class Builder final {
   public:
    Builder() = default;

    /// Throws VelmoraArgumentOutOfRangeError (ParamName() "value", what() "SpaceId must be greater than
    /// zero.") when `value` is 0 or negative, leaving the builder unchanged.
    Builder& WithSpaceId(std::int64_t value);
    Builder& WithExtra1(std::optional<std::string> value);
    Builder& WithUserId(std::optional<std::string> value);
    Builder& WithRewardName(std::optional<std::string> value);
    /// 0 and negatives are accepted and count as set.
    Builder& WithRewardAmount(std::int32_t value);
    Builder& WithQuery(std::optional<std::string> value);
    /// Sets both view dimensions.
    Builder& WithExpressViewSize(std::int32_t width, std::int32_t height);
    /// Sets both image dimensions.
    Builder& WithExpressImageSize(std::int32_t width, std::int32_t height);
    Builder& WithMinaId(std::int64_t value);

    /// A new request copying every field. Throws VelmoraInvalidOperationError ("SpaceId must be set to a
    /// value greater than zero before building the request.") when no slot id was set.
    std::shared_ptr<const VelmoraAdRequest> Build() const;

   private:
    friend class VelmoraAdRequest;
    std::int64_t spaceId = 0;
    std::optional<std::string> extra1;
    std::optional<std::string> userId;
    std::optional<std::string> rewardName;
    std::optional<std::int32_t> rewardAmount;
    std::optional<std::string> query;
    std::optional<std::int32_t> expressViewWidth;
    std::optional<std::int32_t> expressViewHeight;
    std::optional<std::int32_t> expressImageWidth;
    std::optional<std::int32_t> expressImageHeight;
    std::optional<std::int64_t> minaId;
  };

  std::int64_t SpaceId() const { return spaceId_; }
  const std::optional<std::string>& Extra1() const { return extra1_; }
  const std::optional<std::string>& UserId() const { return userId_; }
  const std::optional<std::string>& RewardName() const { return rewardName_; }
  std::optional<std::int32_t> RewardAmount() const { return rewardAmount_; }
  const std::optional<std::string>& Query() const { return query_; }
  std::optional<std::int32_t> ExpressViewWidth() const { return expressViewWidth_; }
  std::optional<std::int32_t> ExpressViewHeight() const { return expressViewHeight_; }
  std::optional<std::int32_t> ExpressImageWidth() const { return expressImageWidth_; }
  std::optional<std::int32_t> ExpressImageHeight() const { return expressImageHeight_; }
  std::optional<std::int64_t> MinaId() const { return minaId_; }

  /// A builder holding this request's values (an unset dimension of a set pair comes back as -1).
  Builder ToBuilder() const;

 private:
  explicit VelmoraAdRequest(const Builder& builder);

  std::int64_t spaceId_;
  std::optional<std::string> extra1_;
  std::optional<std::string> userId_;
  std::optional<std::string> rewardName_;
  std::optional<std::int32_t> rewardAmount_;
  std::optional<std::string> query_;
  std::optional<std::int32_t> expressViewWidth_;
  std::optional<std::int32_t> expressViewHeight_;
  std::optional<std::int32_t> expressImageWidth_;
  std::optional<std::int32_t> expressImageHeight_;
  std::optional<std::int64_t> minaId_;
};

}  // namespace velmora
