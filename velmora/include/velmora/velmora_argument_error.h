// The errors the layer raises for programming mistakes of its caller (a slot id that is not positive, a
// request built without one, a missing bridge or handle). Failures of the platform are never raised:
// they arrive as VelmoraError values in failure callbacks.
#pragma once
#include <stdexcept>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

/// Raised when an argument lies outside its allowed range. `what()` is the message alone;
/// `ParamName()` names the offending parameter (for example "value").
class VELMORA_API VelmoraArgumentOutOfRangeError : public std::out_of_range {
 public:
  VelmoraArgumentOutOfRangeError(std::string paramName, const std::string& message)
      : std::out_of_range(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

/// Raised when a required argument is missing (null). `ParamName()` names it ("bridge", "platformHandle",
/// "debugId").
class VELMORA_API VelmoraArgumentNullError : public std::invalid_argument {
 public:
  explicit VelmoraArgumentNullError(std::string paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

/// Raised when an operation is not valid in the object's current state (for example building a request
/// whose slot id was never set). `what()` is the message.
class VELMORA_API VelmoraInvalidOperationError : public std::logic_error {
 public:
  explicit VelmoraInvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace velmora
