// The desktop's sound output: SDL2_mixer, one mixer channel a source. The default output of a build with
// the desktop host.
#include <SDL.h>
#include <SDL_mixer.h>

#include "ombrix/audio/audio_backend.h"

namespace ombrix {
namespace {

class MixerSound final : public DecodedSound {
 public:
  explicit MixerSound(Mix_Chunk* chunk) : chunk(chunk) {}
  ~MixerSound() override { Mix_FreeChunk(chunk); }
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;
  Mix_Chunk* const chunk;
};

Mix_Chunk* ChunkOf(const DecodedSound& sound) { return static_cast<const MixerSound&>(sound).chunk; }

class SdlMixerBackend final : public IAudioBackend {
 public:
  bool Open(const AudioOutput& output, std::string* error) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    // Up to a tenth of a second a buffer (4096 frames at 44.1 kHz, 2048 at 22.05): few wake-ups of the
    // mixer thread, a hit still heard at once.
    int samples = 256;
    while (samples * 2 <= output.frequency / 10) samples *= 2;
    if (Mix_OpenAudio(output.frequency, AUDIO_S16SYS, output.channels, samples) != 0) {
      if (error) *error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  }

  void Close() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::unique_ptr<DecodedSound> Decode(const std::string& wav, std::string* error) override {
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      if (error) *error = Mix_GetError();  // SDL's error text is the calling thread's own
      return nullptr;
    }
    return std::make_unique<MixerSound>(chunk);
  }

  void SetChannelCount(int count) override { Mix_AllocateChannels(count); }

  bool Play(int channel, DecodedSound& sound, bool loop) override {
    return Mix_PlayChannel(channel, ChunkOf(sound), loop ? -1 : 0) >= 0;
  }

  void Halt(int channel) override { Mix_HaltChannel(channel); }

  // SDL_mixer marks a paused channel with SDL's millisecond count at the pause, and a mark of 0 reads as
  // playing: a pause in the first millisecond after SDL starts its clock (a program that opens sound
  // first), or in the one where the 32-bit count wraps after 49 days, would leave the sound playing.
  void Pause(int channel) override {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(channel);
  }

  void Resume(int channel) override { Mix_Resume(channel); }

  void SetVolume(int channel, int volume) override { Mix_Volume(channel, volume); }

  bool IsPlaying(int channel, const DecodedSound& sound) const override {
    return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == ChunkOf(sound);
  }
};

static_assert(kMaxAudioVolume == MIX_MAX_VOLUME);
static_assert(kAllAudioChannels == -1);

}  // namespace

std::unique_ptr<IAudioBackend> CreateDefaultAudioBackend() { return std::make_unique<SdlMixerBackend>(); }

}  // namespace ombrix
