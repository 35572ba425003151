// The result record of a successful initialisation, and the callback type that receives it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// Outcome of VelmoraAdSdk::Init as reported to its success callback. Immutable; copy or share freely
/// between threads. `Message` may be null (std::nullopt).
class VELMORA_API VelmoraInitResult final {
 public:
  /// Success true with the given message (null by default).
  static VelmoraInitResult Ok(std::optional<std::string> message = std::nullopt);
  /// Success false with the given message.
  static VelmoraInitResult Failed(std::optional<std::string> message);
  /// Success true with Message "already_initialized".
  static VelmoraInitResult AlreadyInitialized();

  bool Success() const { return success_; }
  const std::optional<std::string>& Message() const { return message_; }

 private:
  VelmoraInitResult(bool success, std::optional<std::string> message)
      : success_(success), message_(std::move(message)) {}

  bool success_;
  std::optional<std::string> message_;
};

/// Receives an initialisation result; always called on the main thread.
using VelmoraInitResultCallback = std::function<void(const VelmoraInitResult&)>;

}  // namespace velmora
