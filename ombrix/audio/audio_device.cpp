// The SDL2_mixer output and the registry of clips whose decoded chunks belong to it.
#include "ombrix/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ombrix/audio/audio_clip.h"
#include "ombrix/core/application.h"
#include "ombrix/core/log.h"

namespace ombrix {
namespace audio_detail {
// Clips alive now, so that closing the device can drop their chunks before the mixer goes.
std::set<AudioClip*>& LiveClips() {
  static std::set<AudioClip*> clips;
  return clips;
}
}  // namespace audio_detail

namespace {
bool g_open = false;
bool g_paused = false;
int g_channels = 0;

// SDL_mixer marks a paused channel with SDL's millisecond count at the pause, and a mark of 0 reads as
// playing: a pause in the first millisecond after SDL starts its clock (a program that opens sound
// first), or in the one where the 32-bit count wraps after 49 days, would leave the sound playing.
void PauseMixer(int channel) {
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(channel);
}

void ApplyPause() {
  if (!g_open) return;
  if (AudioDevice::IsPaused()) PauseMixer(-1);
  else Mix_Resume(-1);
}
}  // namespace

void AudioDevice::HoldIfPaused(int channel) {
  if (g_open && IsPaused()) PauseMixer(channel);
}

void AudioDevice::SetPaused(bool paused) {
  g_paused = paused;
  ApplyPause();
}

bool AudioDevice::IsPaused() { return g_paused || Application::isInBackground(); }

bool AudioDevice::Open(AudioOutput output) {
  if (g_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + "); playing silently");
    return false;
  }
  // Up to a tenth of a second a buffer (4096 frames at 44.1 kHz, 2048 at 22.05): few wake-ups of the
  // mixer thread, a hit still heard at once.
  int samples = 256;
  while (samples * 2 <= output.frequency / 10) samples *= 2;
  if (Mix_OpenAudio(output.frequency, AUDIO_S16SYS, output.channels, samples) != 0) {
    Log::Warning(std::string("Audio: no sound output (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_open = true;
  g_channels = 0;
  Mix_AllocateChannels(0);
  static const int backgroundListener = Application::AddBackgroundListener([](bool) { ApplyPause(); });
  static_cast<void>(backgroundListener);
  return true;
}

void AudioDevice::Close() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  for (AudioClip* clip : audio_detail::LiveClips()) clip->ReleaseChunk();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
  g_channels = 0;
}

bool AudioDevice::IsOpen() { return g_open; }

int AudioDevice::AllocateChannel() {
  if (!g_open) return -1;
  Mix_AllocateChannels(g_channels + 1);
  return g_channels++;
}

int AudioDevice::MixVolume(float volume) {
  const float clamped = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

}  // namespace ombrix
