// A sound clip: the bytes of a PCM WAV file and its length, decoded by the output's backend only once a
// device is open, so a clip loads and answers its length without sound output. Main thread (a decoding begun
// ahead runs on a thread of its own).
#pragma once
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "ombrix/audio/audio_backend.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API AudioClip {
 public:
  // A clip from a WAV resource ("Audio/hit" finds resources/Audio/hit.wav); null with a warning entry
  // when the file is missing or is not a PCM WAV file.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A clip from WAV bytes in memory; null when they are not a PCM WAV file.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string bytes);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // The decoded sound (the clip owns it), or null while no device is open or when the output refused the
  // data. Waits for a decoding begun by DecodeAhead.
  DecodedSound* chunk();
  // Begins decoding on a thread of its own when a device is open and the chunk is not there yet, so
  // that a long clip (the music, resampled for the mixer) does not hold up the frame that starts it.
  void DecodeAhead();
  // Whether a decoding begun by DecodeAhead is still under way.
  bool isDecoding() const;
  // Drops the decoded chunk (the device is closing).
  void ReleaseChunk();

 private:
  AudioClip() = default;
  std::string name_;
  std::string bytes_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  struct Decoded {
    std::unique_ptr<DecodedSound> sound;
    std::string error;
  };
  static Decoded Decode(const std::string& bytes);
  void Adopt(Decoded decoded);

  std::unique_ptr<DecodedSound> chunk_;
  bool decode_failed_ = false;
  std::future<Decoded> decoding_;
};

}  // namespace ombrix
