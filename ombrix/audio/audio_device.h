// The sound output: one SDL2_mixer device the desktop host opens. Without it (the headless host, a
// machine without sound, a failed open) every audio source stays valid and silent. Main thread.
#pragma once
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// The rate and channels the mixer mixes at. Clips are converted to it once, as they are decoded; a
// program whose clips are all recorded at a lower rate or in mono mixes at theirs and saves the mixer
// thread the work of mixing samples that carry nothing more.
struct AudioOutput {
  int frequency = 44100;
  int channels = 2;
};

class OMBRIX_API AudioDevice {
 public:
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
