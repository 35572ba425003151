// Audio sources with and without an output device: linear volume to the mixer's 0..128, play on enable,
// pausing, silent validity without a device, WAV header checks.
#include "ombrix/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

#include "ombrix/audio/audio_device.h"
#include "wav_samples.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"

namespace ombrix {
namespace {

using testing::Wav;

TEST(AudioDeviceTest, MixVolumeIsLinearAndClamped) {
  struct {
    float volume;
    int mix;
  } cases[] = {{0, 0}, {0.5f, 64}, {1, 128}, {-1, 0}, {2, 128}, {0.25f, 32}};
  // Inside 0..1 the result is volume times 128, so 0.25 gives 32; values outside are clamped
  // first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(AudioDevice::MixVolume(c.volume), c.mix);
  }
}

TEST(AudioDeviceTest, AFailedOpenLeavesTheGameSilentAndValid) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_FALSE(AudioDevice::IsOpen());
  EXPECT_EQ(AudioDevice::AllocateChannel(), -1);
  // The variable is process-wide, so the failing driver name must not remain for later tests.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioClipTest, ReadsTheLengthAndRefusesWhatIsNotPcmWav) {
  auto clip = AudioClip::FromWav("beep", Wav(4000));
  ASSERT_TRUE(clip);
  // 4000 samples at 8000 per second last 0.5 s.
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_FALSE(AudioClip::FromWav("junk", "RIFF...."));
  std::string lying = Wav(10);
  lying[4] = lying[5] = '\xff';  // an absurd RIFF size does not matter, the chunks are walked with bounds
  EXPECT_TRUE(AudioClip::FromWav("ok", lying));
  std::string notPcm = Wav(10);
  // Offset 20 is the low byte of the format code: 12 bytes of RIFF header, then 8 of fmt chunk
  // header.
  notPcm[20] = 3;  // float format
  EXPECT_FALSE(AudioClip::FromWav("float", notPcm));
}

class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      SDL_Quit();  // SDL's clock starts again at 0 ms, as in a program that opens sound before all else
      ASSERT_TRUE(AudioDevice::Open());
    }
  }
  void TearDown() override { AudioDevice::Close(); }
};

TEST_P(AudioSourceTest, PlaysOnEnableStopsOnDisableAndFollowsTheVolume) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  auto* object = GameObject::Create("Music");
  auto* source = object->AddComponent<AudioSource>();
  // Disabled before the clip is set, so that enabling it below starts playback with the clip in
  // place.
  source->set_enabled(false);
  source->clip = AudioClip::FromWav("tone", Wav(4000));
  source->loop = true;
  EXPECT_FALSE(source->isPlaying());
  source->set_enabled(true);
  EXPECT_TRUE(source->isPlaying());
  source->set_volume(0.5f);
  EXPECT_EQ(source->mixVolume(), 64);
  source->set_volume(0);
  EXPECT_EQ(source->mixVolume(), 0);
  // Ten steps of 0.1 s make 1 s, twice the clip's 0.5 s, so only looping keeps it playing.
  engine.RunFrames(10);
  EXPECT_TRUE(source->isPlaying());  // looping
  source->set_enabled(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotEndsAfterItsLengthWithoutADevice) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  auto* source = GameObject::Create("Hit")->AddComponent<AudioSource>();
  source->clip = AudioClip::FromWav("hit", Wav(800));  // 0.1 s
  source->Play();
  EXPECT_TRUE(source->isPlaying() || AudioDevice::IsOpen());
  // The end is checked only without a device, where two steps give 0.2 s of engine time against a
  // 0.1 s clip.
  if (!AudioDevice::IsOpen()) {
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
  }
  source->clip = nullptr;
  source->Play();  // nothing to play is not an error
  EXPECT_FALSE(source->isPlaying());
}

// Runs frames until the source's clip, decoded on a thread of its own, has started.
void UntilDecoded(Engine& engine, const AudioSource& source) {
  while (source.clip->isDecoding()) std::this_thread::yield();
  engine.Step();
}

// What the mixer does with the sounds started (nothing to check without a device).
bool MixerPaused() { return !AudioDevice::IsOpen() || Mix_Paused(-1) > 0; }
bool MixerPlaying() { return !AudioDevice::IsOpen() || (Mix_Playing(-1) > 0 && Mix_Paused(-1) == 0); }

TEST_P(AudioSourceTest, SoundsPauseInTheBackgroundWhateverCoversTheApp) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  source->clip = AudioClip::FromWav("tone", Wav(4000));
  source->loop = true;
  source->Play();
  UntilDecoded(engine, *source);
  Application::SetInBackground(true);
  EXPECT_TRUE(AudioDevice::IsPaused());
  EXPECT_TRUE(MixerPaused());
  AudioDevice::SetPaused(true);  // an advert covers the app and goes while it is in the background
  AudioDevice::SetPaused(false);
  EXPECT_TRUE(AudioDevice::IsPaused());
  EXPECT_TRUE(MixerPaused());
  Application::SetInBackground(false);
  EXPECT_FALSE(AudioDevice::IsPaused());
  EXPECT_TRUE(MixerPlaying());
  AudioDevice::SetPaused(true);  // back from the background under an advert: still covered
  Application::SetInBackground(true);
  Application::SetInBackground(false);
  EXPECT_TRUE(AudioDevice::IsPaused());
  EXPECT_TRUE(MixerPaused());
  AudioDevice::SetPaused(false);
  EXPECT_TRUE(MixerPlaying());
}

TEST_P(AudioSourceTest, ASoundStartedWhilePausedWaitsForTheResume) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  source->clip = AudioClip::FromWav("tone", Wav(4000));
  source->loop = true;
  AudioDevice::SetPaused(true);
  source->Play();
  UntilDecoded(engine, *source);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(MixerPaused());
  AudioDevice::SetPaused(false);
  EXPECT_TRUE(MixerPlaying());
}

// A long clip is decoded beside the frames: the source counts as playing meanwhile and its sound starts
// once the clip is ready, unless it was stopped meanwhile.
TEST_P(AudioSourceTest, AClipDecodedBesideTheFramesStartsOnceReadyUnlessStopped) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->clip = AudioClip::FromWav("long", Wav(80000));  // 10 s, resampled for the mixer
  music->loop = true;
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  UntilDecoded(engine, *music);
  EXPECT_TRUE(music->isPlaying());
  auto playingChannels = [] { return AudioDevice::IsOpen() ? Mix_Playing(-1) : 1; };
  EXPECT_EQ(playingChannels(), 1);

  auto* stopped = GameObject::Create("Stopped")->AddComponent<AudioSource>();
  stopped->clip = AudioClip::FromWav("long too", Wav(80000));
  stopped->Play();
  stopped->Stop();
  UntilDecoded(engine, *stopped);
  engine.Step();
  EXPECT_FALSE(stopped->isPlaying());
  EXPECT_EQ(playingChannels(), 1) << "only the music";
}

INSTANTIATE_TEST_SUITE_P(Device, AudioSourceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DummyDevice" : "NoDevice"; });

}  // namespace
}  // namespace ombrix
