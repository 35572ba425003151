// The output of a build or a machine without sound: it never opens, so the audio layer keeps every
// source's state without playing anything.
#include "ombrix/audio/audio_backend.h"

namespace ombrix {
namespace {

class SilentAudioBackend final : public IAudioBackend {
 public:
  bool Open(const AudioOutput&, std::string* error) override {
    if (error) *error = "no sound output in this build";
    return false;
  }
  void Close() override {}
  std::unique_ptr<DecodedSound> Decode(const std::string&, std::string* error) override {
    if (error) *error = "no sound output";
    return nullptr;
  }
  void SetChannelCount(int) override {}
  bool Play(int, DecodedSound&, bool) override { return false; }
  void Halt(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void SetVolume(int, int) override {}
  bool IsPlaying(int, const DecodedSound&) const override { return false; }
};

}  // namespace

std::unique_ptr<IAudioBackend> CreateSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace ombrix
