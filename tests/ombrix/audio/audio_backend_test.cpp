// The audio layer over its output seam: what sources and the device ask of a backend (a recording fake),
// the decoded sounds released before the output closes, and the silent output of a build without SDL.
#include "ombrix/audio/audio_backend.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ombrix/audio/audio_device.h"
#include "wav_samples.h"
#include "ombrix/audio/audio_source.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"

namespace ombrix {
namespace {

using testing::Wav;

// What a backend was asked, in order, and the sounds it decoded that are still alive.
struct Calls {
  std::vector<std::string> log;
  // Each live sound by its address: the constructor of RecordingSound adds it and the destructor
  // removes it, so the size is the number of decoded sounds not yet released.
  std::set<const DecodedSound*> alive;
  std::set<int> finished;  // channels whose sound has come to its end
};

class RecordingSound final : public DecodedSound {
 public:
  explicit RecordingSound(Calls& calls) : calls_(calls) { calls_.alive.insert(this); }
  ~RecordingSound() override { calls_.alive.erase(this); }

 private:
  Calls& calls_;
};

class RecordingBackend final : public IAudioBackend {
 public:
  explicit RecordingBackend(Calls& calls) : calls_(calls) {}
  bool Open(const AudioOutput& output, std::string*) override {
    // Note returns true, so this output opens whatever is asked; 22050 Hz mono is logged as "open
    // 22050x1".
    return Note("open " + std::to_string(output.frequency) + "x" + std::to_string(output.channels));
  }
  // The count is turned into text at the moment of closing, so a test can still tell afterwards
  // whether the sounds went before the output did.
  void Close() override { Note("close with " + std::to_string(calls_.alive.size()) + " sounds alive"); }
  // Decoding is left out of the log, so expected logs have no entry for it; the WAV bytes are
  // ignored.
  std::unique_ptr<DecodedSound> Decode(const std::string&, std::string*) override {
    return std::make_unique<RecordingSound>(calls_);
  }
  void SetChannelCount(int count) override { Note("channels " + std::to_string(count)); }
  bool Play(int channel, DecodedSound& sound, bool loop) override {
    playing_[channel] = &sound;
    // A channel marked finished by a test counts as playing again with its next sound.
    calls_.finished.erase(channel);
    return Note("play " + std::to_string(channel) + (loop ? " loop" : " once"));
  }
  // Halt, Pause and Resume only note the call. IsPlaying answers from playing_ and finished, so a
  // test ends a sound by putting its channel into finished.
  void Halt(int channel) override { Note("halt " + std::to_string(channel)); }
  void Pause(int channel) override { Note("pause " + std::to_string(channel)); }
  void Resume(int channel) override { Note("resume " + std::to_string(channel)); }
  void SetVolume(int channel, int volume) override {
    Note("volume " + std::to_string(channel) + " " + std::to_string(volume));
  }
  bool IsPlaying(int channel, const DecodedSound& sound) const override {
    auto it = playing_.find(channel);
    // The sound is compared by address as well, so a channel since given to another sound answers
    // false for the earlier one.
    return it != playing_.end() && it->second == &sound && !calls_.finished.contains(channel);
  }

 private:
  bool Note(std::string call) {
    calls_.log.push_back(std::move(call));
    return true;
  }
  Calls& calls_;
  // These pointers are compared but not dereferenced, so an entry may outlast its sound.
  std::map<int, const DecodedSound*> playing_;
};

// Plays the source and runs a frame once its clip, decoded on a thread of its own, is ready.
void PlayDecoded(Engine& engine, AudioSource& source) {
  // The clip must be set, since the wait below reads it, and that wait has no time-out.
  source.Play();
  while (source.clip->isDecoding()) std::this_thread::yield();
  engine.Step();
}

class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioDevice::SetBackend(std::make_unique<RecordingBackend>(calls_)); }
  void TearDown() override {
    // The pause and the backend belong to the device, not to the fixture. Both are reset here so
    // the next test starts unpaused and no backend keeps its reference to calls_ once the fixture
    // is gone.
    AudioDevice::SetPaused(false);
    AudioDevice::SetBackend(nullptr);
  }
  Calls calls_;
};

TEST_F(AudioBackendTest, ASourcePlaysPausesAndStopsOnItsOwnChannelOfTheBackend) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  ASSERT_TRUE(AudioDevice::Open({22050, 1}));
  auto* hit = GameObject::Create("Hit")->AddComponent<AudioSource>();
  hit->clip = AudioClip::FromWav("hit", Wav(800));
  hit->set_volume(0.5f);
  // Paused before the sound starts: "pause -1" comes while there are no channels, so the new
  // channel needs its own "pause 0" after "play 0 once".
  AudioDevice::SetPaused(true);
  PlayDecoded(engine, *hit);
  EXPECT_TRUE(hit->isPlaying());
  AudioDevice::SetPaused(false);
  calls_.finished.insert(0);
  EXPECT_FALSE(hit->isPlaying()) << "the channel's sound came to its end";
  hit->Stop();
  EXPECT_EQ(calls_.log, (std::vector<std::string>{"open 22050x1", "channels 0", "pause -1", "channels 1",
                                                  "volume 0 64", "play 0 once", "pause 0", "resume -1", "halt 0"}));
}

TEST_F(AudioBackendTest, ClosingOrReplacingTheOutputReleasesEveryDecodedSoundFirst) {
  Engine engine(std::make_unique<FixedStepClock>(0.1));
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->clip = AudioClip::FromWav("tone", Wav(800));
  music->loop = true;
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "closed");
    calls_.log.clear();
    // The second round opens the backend that the first round closed, and the clip must be decoded
    // anew, as its first sound was released.
    ASSERT_TRUE(AudioDevice::Open());
    PlayDecoded(engine, *music);
    ASSERT_EQ(calls_.alive.size(), 1u);
    // The new backend writes to the same calls_ but is not opened, so the old one's close stays
    // the last entry.
    if (replace) AudioDevice::SetBackend(std::make_unique<RecordingBackend>(calls_));
    else AudioDevice::Close();
    EXPECT_TRUE(calls_.alive.empty());
    // An empty alive set would also pass if the sounds went after the close; the count inside the
    // entry proves they went before.
    EXPECT_EQ(calls_.log.back(), "close with 0 sounds alive");
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_TRUE(music->isPlaying()) << "a looping source goes on silently";
  }
}

TEST(SilentAudioBackendTest, NeverOpensSoSourcesKeepTheirStateSilently) {
  auto sink = std::make_shared<MemorySink>();
  Log::AddSink(sink);
  AudioDevice::SetBackend(CreateSilentAudioBackend());
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_TRUE(sink->Contains("Audio: no sound output (no sound output in this build); playing silently"));
  {
    Engine engine(std::make_unique<FixedStepClock>(0.1));
    auto* hit = GameObject::Create("Hit")->AddComponent<AudioSource>();
    hit->clip = AudioClip::FromWav("hit", Wav(800));  // 0.1 s
    hit->Play();
    EXPECT_TRUE(hit->isPlaying());
    // Two frames of 0.1 s pass the clip's 0.1 s, so the source ends by time alone, with no backend
    // to ask.
    engine.RunFrames(2);
    EXPECT_FALSE(hit->isPlaying());
  }
  AudioDevice::SetBackend(nullptr);
  Log::RemoveSink(sink);
}

}  // namespace
}  // namespace ombrix
