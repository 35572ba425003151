// What the audio layer asks of a sound output: open and close it, decode a clip for it, and play decoded
// clips on numbered channels (pause, resume, volume, whether a channel's sound has finished). The SDL
// mixer is the desktop's; the silent one stands in on a build or a machine without sound output.
#pragma once
#include <memory>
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

// A clip converted to the output's format, owned by the clip it was decoded for. Each backend derives its
// own; it is released (destroyed) before the backend closes.
class OMBRIX_API DecodedSound {
 public:
  virtual ~DecodedSound() = default;
};

// A channel number that stands for every channel (Halt, Pause, Resume).
inline constexpr int kAllAudioChannels = -1;
// The loudest channel volume; 0 is silence.
inline constexpr int kMaxAudioVolume = 128;

// One sound output. AudioDevice owns it and calls it on the main thread, except Decode, which a clip
// decoding ahead calls from a thread of its own while the output is open.
class OMBRIX_API IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // Opens the output; false with the reason when there is none.
  virtual bool Open(const AudioOutput& output, std::string* error) = 0;
  // Closes the output. Every sound was halted and every decoded sound released before.
  virtual void Close() = 0;
  // The bytes of a PCM WAV file converted to the output's format, or null with the reason.
  virtual std::unique_ptr<DecodedSound> Decode(const std::string& wav, std::string* error) = 0;
  // Makes channels 0..count-1 exist.
  virtual void SetChannelCount(int count) = 0;
  // Plays a sound decoded by this backend from its start on a channel (for ever when looping); false
  // when the output refused it.
  virtual bool Play(int channel, DecodedSound& sound, bool loop) = 0;
  virtual void Halt(int channel) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual void SetVolume(int channel, int volume) = 0;  // 0..kMaxAudioVolume
  // Whether the channel still plays this sound: false once it finished or was halted, or when the channel
  // plays another.
  virtual bool IsPlaying(int channel, const DecodedSound& sound) const = 0;
};

// An output that never opens: every source stays valid and silent (AudioSource keeps its state by the
// clip's length). The caller owns it.
OMBRIX_API std::unique_ptr<IAudioBackend> CreateSilentAudioBackend();
// The output this build plays through unless a host installs another (AudioDevice::SetBackend): the SDL
// mixer in a build with the desktop host, the silent one in a build without SDL. The caller owns it.
OMBRIX_API std::unique_ptr<IAudioBackend> CreateDefaultAudioBackend();

}  // namespace ombrix
