// The failure record of every asynchronous operation of the layer, and the callback type that
// receives it. Codes are lower-case snake_case ("invalid_config", "not_supported", ...).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// A failure report. Immutable; copy or share freely between threads.
class VELMORA_API VelmoraError final {
 public:
  /// A null or empty `code` becomes "unknown"; a null `message` becomes "".
  VelmoraError(std::optional<std::string> code, std::optional<std::string> message,
               std::optional<std::string> adapter = std::nullopt,
               std::optional<std::string> network = std::nullopt);

  /// Never empty.
  const std::string& Code() const { return code_; }
  /// Never null; may be empty.
  const std::string& Message() const { return message_; }
  /// May be null.
  const std::optional<std::string>& Adapter() const { return adapter_; }
  /// May be null.
  const std::optional<std::string>& Network() const { return network_; }

  /// "VelmoraError(Code=…, Message=…, Adapter=…, Network=…)", a null value writing nothing.
  std::string ToString() const;

 private:
  std::string code_;
  std::string message_;
  std::optional<std::string> adapter_;
  std::optional<std::string> network_;
};

/// Receives a failure; called on the main thread unless an operation documents otherwise.
using VelmoraErrorCallback = std::function<void(const VelmoraError&)>;

}  // namespace velmora
