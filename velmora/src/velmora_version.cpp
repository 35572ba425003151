// The layer's version, as the generated header defines it.
#include "velmora/velmora_version.h"

namespace velmora {

const char* VelmoraLayerVersion() { return VELMORA_VERSION_STRING; }

}  // namespace velmora
