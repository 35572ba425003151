// Playback of one clip on the source's own channel of the output, or silent bookkeeping without a device.
#include "ombrix/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ombrix/audio/audio_device.h"
#include "ombrix/core/time.h"

namespace ombrix {

// Keeps a play state of its own and mirrors it on a mixer channel while a device is open. Play
// notes the game time, then starts the channel at once or leaves a routine to do so when decoding
// has ended; both ways meet in StartChannel. Stop cancels that routine and halts the channel.
void AudioSource::Play() {
  if (!clip) return;
  StopRoutine(std::exchange(waiting_for_clip_, {}));
  playing_ = true;
  started_at_ = Time::timeAsDouble();
  if (!AudioDevice::IsOpen()) return;
  if (isActiveAndEnabled()) clip->DecodeAhead();
  if (clip->isDecoding()) waiting_for_clip_ = StartRoutine(StartOnceDecoded());
  if (!waiting_for_clip_) StartChannel();
}

// Waits a frame first, so that the handle Play keeps is never one of a routine that already ended.
Routine AudioSource::StartOnceDecoded() {
  do co_await NextFrame{};
  while (clip && clip->isDecoding());
  // Cleared before the start, since isPlaying answers true for as long as this handle is set.
  waiting_for_clip_ = {};
  StartChannel();
}

void AudioSource::StartChannel() {
  DecodedSound* sound = clip ? clip->chunk() : nullptr;
  if (!sound) return;
  // The channel is taken at the first start that has a sound, then kept for later plays.
  if (channel_ < 0) channel_ = AudioDevice::AllocateChannel();
  if (channel_ < 0) return;
  ApplyVolume();
  if (AudioDevice::Backend().Play(channel_, *sound, loop)) AudioDevice::HoldIfPaused(channel_);
}

void AudioSource::Stop() {
  playing_ = false;
  StopRoutine(std::exchange(waiting_for_clip_, {}));
  if (AudioDevice::IsOpen() && channel_ >= 0) AudioDevice::Backend().Halt(channel_);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  // Must precede the chunk() call below, which would block until the decoding ends.
  if (waiting_for_clip_) return true;
  if (AudioDevice::IsOpen() && channel_ >= 0)
    if (const DecodedSound* sound = clip->chunk()) return AudioDevice::Backend().IsPlaying(channel_, *sound);
  // Without a channel to ask, the clock decides: a 2-second clip started at game time 10 plays
  // until 12.
  return loop || Time::timeAsDouble() - started_at_ < clip->length();
}

void AudioSource::set_volume(float volume) {
  volume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

int AudioSource::mixVolume() const { return mute_ ? 0 : AudioDevice::MixVolume(volume_); }

void AudioSource::ApplyVolume() const {
  if (AudioDevice::IsOpen() && channel_ >= 0) AudioDevice::Backend().SetVolume(channel_, mixVolume());
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace ombrix
