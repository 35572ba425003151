// The sound output: one device the host opens, playing through a backend (the SDL mixer on the desktop;
// silent where the build has no sound output). Without an open device (the headless host, a machine
// without sound, a failed open) every audio source stays valid and silent. Main thread.
#pragma once
#include <memory>
#include <string>

#include "ombrix/audio/audio_backend.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API AudioDevice {
 public:
  // Makes a backend the output (closing the device first when open). Until one is set the device plays
  // through CreateDefaultAudioBackend. The device owns it; null puts back the default.
  static void SetBackend(std::unique_ptr<IAudioBackend> backend);
  // The output in use, for the clips and sources that play through it.
  static IAudioBackend& Backend();
  // Opens the output. False, with a warning entry, when there is no device; the game goes on without
  // sound. Opening an open device answers true.
  static bool Open(AudioOutput output = {});
  // Stops every sound, releases every decoded clip and closes the output.
  static void Close();
  static bool IsOpen();
  // A mixer channel of its own for one source; -1 when the device is closed.
  static int AllocateChannel();
  // Pauses (true) or resumes every sound, as a phone does for an app it covers; sounds started while
  // paused wait too. Works with the device closed (nothing to hear then). Sounds pause as well while the
  // app is in the background (Application::isInBackground), whatever was set here.
  static void SetPaused(bool paused);
  static bool IsPaused();
  // Pauses the sound just started on a mixer channel when sounds are paused now (IsPaused).
  static void HoldIfPaused(int channel);
  // Mixer volume 0..128 for a linear volume 0..1 (clamped).
  static int MixVolume(float volume);
};

}  // namespace ombrix
