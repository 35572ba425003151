// The result and error records: factories, construction rules and the error's text form.
#include <fmt/format.h>

#include "velmora/velmora_error.h"
#include "velmora/velmora_error_codes.h"
#include "velmora/velmora_init_result.h"
#include "velmora_text.h"

namespace velmora {

VelmoraInitResult VelmoraInitResult::Ok(std::optional<std::string> message) { return {true, std::move(message)}; }
VelmoraInitResult VelmoraInitResult::Failed(std::optional<std::string> message) { return {false, std::move(message)}; }
// Counts as a success, so a repeated Init goes to the caller's success callback.
VelmoraInitResult VelmoraInitResult::AlreadyInitialized() { return {true, std::string(init_messages::kAlreadyInitialized)}; }

// A null or empty code becomes kUnknown, so an error always has a code. A null message becomes "",
// while adapter and network stay null when not given.
VelmoraError::VelmoraError(std::optional<std::string> code, std::optional<std::string> message,
                           std::optional<std::string> adapter, std::optional<std::string> network)
    : code_(text::IsNullOrEmpty(code) ? std::string(error_codes::kUnknown) : std::move(*code)),
      message_(message ? std::move(*message) : std::string()),
      adapter_(std::move(adapter)),
      network_(std::move(network)) {}

// A null adapter or network prints the same as an empty one, so this text cannot tell them apart.
std::string VelmoraError::ToString() const {
  return fmt::format("VelmoraError(Code={}, Message={}, Adapter={}, Network={})", code_, message_,
                     text::OrEmpty(adapter_), text::OrEmpty(network_));
}

}  // namespace velmora
