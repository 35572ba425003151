// Screenshots as PNG files, with every failure to write them reported.
#pragma once
#include <optional>
#include <string>

#include "ombrix/core/ombrix_export.h"

struct SDL_Surface;

namespace ombrix {

// Writes `surface` as a PNG at `path`; an error text when the picture cannot be encoded or any byte of
// it cannot be written (a full disk, a file that takes no writes, such as one under /proc).
OMBRIX_API std::optional<std::string> SavePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace ombrix
