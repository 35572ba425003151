// The sound output through its backend and the registry of clips whose decoded sounds belong to it.
#include "ombrix/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ombrix/audio/audio_clip.h"
#include "ombrix/core/application.h"
#include "ombrix/core/log.h"

namespace ombrix {
namespace audio_detail {
// Clips alive now, so that closing the device can drop their decoded sounds before the output goes.
std::set<AudioClip*>& LiveClips() {
  // The pointers are not owned.
  static std::set<AudioClip*> clips;
  return clips;
}
}  // namespace audio_detail

namespace {
bool g_open = false;
bool g_paused = false;
int g_channels = 0;

std::unique_ptr<IAudioBackend>& InstalledBackend() {
  static std::unique_ptr<IAudioBackend> backend;
  return backend;
}

// Works from both causes of a pause, so returning to the foreground does not resume sounds while
// g_paused is set.
void ApplyPause() {
  if (!g_open) return;
  if (AudioDevice::IsPaused()) AudioDevice::Backend().Pause(kAllAudioChannels);
  else AudioDevice::Backend().Resume(kAllAudioChannels);
}
}  // namespace

void AudioDevice::SetBackend(std::unique_ptr<IAudioBackend> backend) {
  // Comes before the swap, because decoded sounds must be released while the backend that made
  // them still exists.
  Close();
  InstalledBackend() = std::move(backend);
}

IAudioBackend& AudioDevice::Backend() {
  auto& backend = InstalledBackend();
  if (!backend) backend = CreateDefaultAudioBackend();
  return *backend;
}

void AudioDevice::HoldIfPaused(int channel) {
  if (g_open && IsPaused()) Backend().Pause(channel);
}

void AudioDevice::SetPaused(bool paused) {
  g_paused = paused;
  ApplyPause();
}

bool AudioDevice::IsPaused() { return g_paused || Application::isInBackground(); }

bool AudioDevice::Open(AudioOutput output) {
  if (g_open) return true;
  std::string error;
  if (!Backend().Open(output, &error)) {
    Log::Warning("Audio: no sound output (" + error + "); playing silently");
    return false;
  }
  g_open = true;
  g_channels = 0;
  Backend().SetChannelCount(0);
  // The static registers the listener once, however often the device is reopened. It stays
  // registered after Close, when ApplyPause returns early.
  static const int backgroundListener = Application::AddBackgroundListener([](bool) { ApplyPause(); });
  static_cast<void>(backgroundListener);
  return true;
}

void AudioDevice::Close() {
  if (!g_open) return;
  // The order matters: no channel may play a sound being freed, and ReleaseChunk waits for
  // decoding threads that still use the open backend.
  Backend().Halt(kAllAudioChannels);
  for (AudioClip* clip : audio_detail::LiveClips()) clip->ReleaseChunk();
  Backend().Close();
  g_open = false;
  g_channels = 0;
}

bool AudioDevice::IsOpen() { return g_open; }

int AudioDevice::AllocateChannel() {
  if (!g_open) return -1;
  // With 3 channels in use this asks for 4 and hands out number 3. The count goes back to 0 only
  // with the device.
  Backend().SetChannelCount(g_channels + 1);
  return g_channels++;
}

int AudioDevice::MixVolume(float volume) {
  // clamp would let NaN through, so it counts as silence. A volume of 0.5 gives 64.
  const float clamped = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(clamped * kMaxAudioVolume));
}

}  // namespace ombrix
