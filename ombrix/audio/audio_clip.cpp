// WAV header reading and lazy decoding by the output's backend.
#include "ombrix/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

#include "ombrix/audio/audio_device.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

namespace ombrix {
namespace audio_detail {
// Turns WAV bytes into a clip in two stages: the header is read at once for format and length, and
// the samples are decoded later by AudioDevice's backend, either on a thread begun by DecodeAhead
// or on demand in chunk(). Both ways end in Adopt, which keeps the sound or remembers the failure
// until ReleaseChunk clears it. Clips enter the LiveClips set when made and leave it when
// destroyed, so that closing the device can reach their decoded sounds.
std::set<AudioClip*>& LiveClips();
}

namespace {

// A clip is read whole into memory: ten minutes of CD-quality sound, far above the game's clips.
constexpr std::size_t kMaxClipBytes = 100u << 20;

// Builds the number from its highest byte down: 44 AC 00 00 gives 0xAC44, 44100. The cast keeps a
// byte above 127 from sign-extending. The caller checks that at + width fits.
std::uint32_t ReadLe(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct WavInfo {
  int frequency = 0, channels = 0, bits = 0;
  std::uint32_t dataBytes = 0;
};

// The format and data size of a PCM WAV file; none for anything else. Never reads past the end.
std::optional<WavInfo> ReadWavHeader(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  WavInfo info;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = ReadLe(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so the subtraction cannot wrap, whatever size
    // the chunk claims.
    if (size > bytes.size() - body) {
      if (id != "data") return std::nullopt;
      info.dataBytes = static_cast<std::uint32_t>(bytes.size() - body);  // a truncated last chunk
    } else if (id == "data") {
      info.dataBytes = size;
    }
    if (id == "fmt " && size >= 16 && size <= bytes.size() - body) {
      if (ReadLe(bytes, body, 2) != 1) return std::nullopt;  // PCM only
      info.channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
      info.frequency = static_cast<int>(ReadLe(bytes, body + 4, 4));
      info.bits = static_cast<int>(ReadLe(bytes, body + 14, 2));
      haveFormat = true;
    }
    if (id == "data") break;
    // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
    at = body + size + (size & 1);
  }
  if (!haveFormat || info.channels <= 0 || info.frequency <= 0 || (info.bits != 8 && info.bits != 16))
    return std::nullopt;
  return info;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string bytes) {
  auto info = ReadWavHeader(bytes);
  if (!info) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  clip->frequency_ = info->frequency;
  clip->channels_ = info->channels;
  // The header check leaves no zero divisor. 176400 bytes of 16-bit stereo are 44100 frames, one
  // second at 44100 Hz.
  const double frames = double(info->dataBytes) / (info->channels * (info->bits / 8));
  clip->length_ = static_cast<float>(frames / info->frequency);
  audio_detail::LiveClips().insert(clip.get());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  std::string path(resourcePath);
  if (!path.ends_with(".wav")) path += ".wav";
  if (path.find("..") != std::string::npos) {
    Log::Warning("Audio: refusing clip path '" + path + "'");
    return nullptr;
  }
  auto bytes = ReadFileText(Resources::Root() / path, kMaxClipBytes);
  if (!bytes) {
    Log::Warning("Audio: clip '" + path + "' not found");
    return nullptr;
  }
  auto clip = FromWav(std::string(resourcePath), std::move(*bytes));
  if (!clip) Log::Warning("Audio: clip '" + path + "' is not a PCM WAV file");
  return clip;
}

// ReleaseChunk first waits for a decoding under way, whose thread still reads bytes_.
AudioClip::~AudioClip() {
  ReleaseChunk();
  audio_detail::LiveClips().erase(this);
}

// Also runs on the decoding thread, so it touches no clip state and hands its error back for Adopt
// to log.
AudioClip::Decoded AudioClip::Decode(const std::string& bytes) {
  Decoded decoded;
  decoded.sound = AudioDevice::Backend().Decode(bytes, &decoded.error);
  return decoded;
}

void AudioClip::Adopt(Decoded decoded) {
  chunk_ = std::move(decoded.sound);
  if (chunk_) return;
  decode_failed_ = true;
  Log::Warning("Audio: cannot decode clip '" + name_ + "' (" + decoded.error + ")");
}

DecodedSound* AudioClip::chunk() {
  // get() leaves the future invalid, so a result is adopted once.
  if (decoding_.valid()) Adopt(decoding_.get());
  if (chunk_ || decode_failed_ || !AudioDevice::IsOpen()) return chunk_.get();
  Adopt(Decode(bytes_));
  return chunk_.get();
}

void AudioClip::DecodeAhead() {
  if (chunk_ || decode_failed_ || decoding_.valid() || !AudioDevice::IsOpen()) return;
  decoding_ = std::async(std::launch::async, [this] { return Decode(bytes_); });
}

// A zero wait only polls. False also covers a finished result not yet adopted, which chunk() then
// takes without blocking.
bool AudioClip::isDecoding() const {
  return decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void AudioClip::ReleaseChunk() {
  if (decoding_.valid()) Adopt(decoding_.get());
  chunk_.reset();
  // Lets a clip one output refused be tried again on the next.
  decode_failed_ = false;
}

}  // namespace ombrix
