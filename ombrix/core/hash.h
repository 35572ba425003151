// SHA-256, for identifiers derived from machine data (never shown raw).
#pragma once
#include <string>
#include <string_view>

namespace ombrix {

// Lower-case hex digest of the bytes of text.
std::string Sha256Hex(std::string_view text);

}  // namespace ombrix
