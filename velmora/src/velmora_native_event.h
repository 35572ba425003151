// The records in which a native advert event travels from the event router to its advert, and the
// event names the native side sends.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

// Details of an event; "reward" events need them. Immutable.
class VelmoraNativeEventData final {
 public:
  VelmoraNativeEventData(bool rewardVerify, std::int32_t rewardAmount, const std::optional<std::string>& rewardName,
                         std::int32_t code, const std::optional<std::string>& message)
      : rewardVerify_(rewardVerify),
        rewardAmount_(rewardAmount),
        rewardName_(rewardName.value_or(std::string())),
        code_(code),
        message_(message.value_or(std::string())) {}

  bool RewardVerify() const { return rewardVerify_; }
  std::int32_t RewardAmount() const { return rewardAmount_; }
  const std::string& RewardName() const { return rewardName_; }
  std::int32_t Code() const { return code_; }
  const std::string& Message() const { return message_; }

 private:
  bool rewardVerify_;
  std::int32_t rewardAmount_;
  std::string rewardName_;
  std::int32_t code_;
  std::string message_;
};

// One event for one advert; copied by value. Null names and types become "".
struct VelmoraNativeEvent final {
  VelmoraNativeEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& adType,
                     std::shared_ptr<const VelmoraNativeEventData> data)
      : EventName(eventName.value_or(std::string())), AdType(adType.value_or(std::string())), Data(std::move(data)) {}

  const std::string EventName;
  // Carried along; no code of the layer reads it.
  const std::string AdType;
  // None when the payload had no details.
  const std::shared_ptr<const VelmoraNativeEventData> Data;
};

struct VelmoraNativeEventNames final {
  static constexpr const char* Show = "show";
  static constexpr const char* Click = "click";
  static constexpr const char* Close = "close";
  static constexpr const char* Reward = "reward";
  static constexpr const char* Skip = "skip";
  // A full-screen advert began or stopped covering the app (VelmoraAd::Covering, Uncovered).
  static constexpr const char* Covering = "covering";
  static constexpr const char* Uncovered = "uncovered";
};

}  // namespace velmora
