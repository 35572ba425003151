// The arguments of a reward-verified event: whether the native side verified the reward, and what it was.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

/// Immutable. One object is made per reward event and handed, by reference, first to every
/// `RewardVerified` handler and then to the listener's `OnRewardVerify`; copy it to keep it.
class VelmoraRewardVerificationEventArgs final {
 public:
  bool IsVerified() const { return isVerified_; }
  std::int32_t RewardAmount() const { return rewardAmount_; }
  const std::string& RewardName() const { return rewardName_; }
  std::int32_t Code() const { return code_; }
  const std::string& Message() const { return message_; }

 private:
  friend struct VelmoraLayerAccess;  // only the layer makes them, so no caller can forge a reward

  // A null or empty name becomes ""; a null message becomes "".
  VelmoraRewardVerificationEventArgs(bool rewardVerified, std::int32_t rewardAmount,
                                     std::optional<std::string> rewardName, std::int32_t code,
                                     std::optional<std::string> message)
      : isVerified_(rewardVerified),
        rewardAmount_(rewardAmount),
        rewardName_(rewardName.value_or(std::string())),
        code_(code),
        message_(message.value_or(std::string())) {}

  bool isVerified_;
  std::int32_t rewardAmount_;
  std::string rewardName_;
  std::int32_t code_;
  std::string message_;
};

}  // namespace velmora
