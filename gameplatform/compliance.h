// The platform SDK's minor-protection compliance module: a start-up check of the player behind a user
// identifier (identity verification, age rating, play-time limits), answered through one registered
// callback with a result code. Needs a successful PlatformSdk::Init with the compliance options.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace gameplatform {

/// Result codes of the compliance callback.
struct ComplianceCode {
  static constexpr std::int32_t PASSED = 500;                ///< the player may play
  static constexpr std::int32_t OUTSIDE_PLAY_HOURS = 1000;   ///< a minor outside the allowed hours
  static constexpr std::int32_t PLAY_TIME_USED_UP = 1001;    ///< a minor's play time for today is spent
  static constexpr std::int32_t BELOW_AGE_RATING = 1100;     ///< younger than the game's age rating
  static constexpr std::int32_t REQUEST_FAILED = 1200;       ///< the check could not be made
  static constexpr std::int32_t VERIFICATION_CLOSED = 9002;  ///< the player closed identity verification
};

/// Main thread only.
class Compliance {
 public:
  using Callback = std::function<void(std::int32_t code, const std::string& msg)>;

  Compliance() = delete;

  /// The one callback for every compliance result (replaces the previous one; empty clears it). Called
  /// on the main thread, at the start of a frame. A result may also come later without a new Start:
  /// a minor whose play time runs out while playing gets PLAY_TIME_USED_UP.
  static void SetCallback(Callback callback);
  /// Checks the player behind userId; asynchronous. Before a successful initialisation with the
  /// compliance options the result is REQUEST_FAILED.
  static void Start(const std::string& userId);
};

}  // namespace gameplatform
