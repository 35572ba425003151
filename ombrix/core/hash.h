// SHA-256, for identifiers derived from machine data (never shown raw).
#pragma once
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// Lower-case hex digest of the bytes of text.
OMBRIX_API std::string Sha256Hex(std::string_view text);

}  // namespace ombrix
