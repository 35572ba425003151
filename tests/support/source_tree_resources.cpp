// Tests read the source tree's resources unless they set a root of their own: the engine's default
// root is a relative "resources", which the build tree does not have.
#include "ombrix/core/resources.h"

namespace {
const bool kRootSet = (ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES), true);
}  // namespace
