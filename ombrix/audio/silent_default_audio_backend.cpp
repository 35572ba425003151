// The default output of a build without SDL (no desktop host): silence, until the platform's host
// installs its own output with AudioDevice::SetBackend.
#include "ombrix/audio/audio_backend.h"

namespace ombrix {

std::unique_ptr<IAudioBackend> CreateDefaultAudioBackend() { return CreateSilentAudioBackend(); }

}  // namespace ombrix
