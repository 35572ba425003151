// A component that plays one clip on a channel of its own of the sound output (AudioDevice), at a
// linear volume 0..1. With playOnAwake it starts when it is enabled (so enabling a music source starts
// the music) and it stops when disabled. Without an open device it keeps the same state silently:
// isPlaying follows the clip's length in game time. A long clip still decoding starts in a later frame
// instead of holding up the frame that plays it. Main thread.
#pragma once
#include <memory>

#include "ombrix/audio/audio_clip.h"
#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;

  // Plays the clip from its start (restarting it when already playing).
  void Play();
  void Stop();
  bool isPlaying() const;

  float volume() const { return volume_; }
  void set_volume(float volume);  // clamped to 0..1, applied at once to a playing sound
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  // What the mixer gets: 0..128 (0 while muted).
  int mixVolume() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume() const;
  void StartChannel();
  Routine StartOnceDecoded();

  float volume_ = 1;
  bool mute_ = false;
  int channel_ = -1;
  bool playing_ = false;
  double started_at_ = 0;  // game time of the last Play
  RoutineHandle waiting_for_clip_{};  // the clip is still decoding: it starts in a later frame
};

}  // namespace ombrix
