// The rate and channels the battle's sounds (the music and the hit) are recorded at: the program mixes
// at these, so no sample is converted or mixed for nothing.
#pragma once
#include "ombrix/audio/audio_device.h"

namespace dreamweave {

inline constexpr ombrix::AudioOutput kBattleSoundFormat{22050, 1};

}  // namespace dreamweave
