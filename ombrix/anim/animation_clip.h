// A timed motion: a length, keyframed offsets of the owner's local position and scale, and named events
// at fixed times. Plain data, built by the scene; the Animator plays it.
#pragma once
#include <string>
#include <vector>

#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// One keyframe of a motion: at time seconds, the owner sits at rest + offset with scale times its rest.
struct MotionKey {
  float time = 0;
  Vector3 offset;
  Vector3 scale{1, 1, 1};
};

// Calls the receiver bound to functionName on the Animator when the clip's time passes time.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

struct OMBRIX_API AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<MotionKey> keys;  // sorted by time; none leaves the transform alone
  std::vector<AnimationEvent> events;

  // The pose at time t (clamped to the keys): linear between neighbouring keys.
  MotionKey Sample(float t) const;
};

}  // namespace ombrix
