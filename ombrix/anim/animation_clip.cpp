// Keyframe sampling of a motion.
#include "ombrix/anim/animation_clip.h"

namespace ombrix {
namespace {

// Finds the first later key that the time does not pass and blends linearly from its predecessor;
// times outside the keys take the nearest end key's pose.
Vector3 Lerp(Vector3 a, Vector3 b, float f) { return a + (b - a) * f; }

}  // namespace

MotionKey AnimationClip::Sample(float t) const {
  if (keys.empty()) return {t, {}, {1, 1, 1}};
  if (t <= keys.front().time) return {t, keys.front().offset, keys.front().scale};
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const MotionKey& a = keys[i - 1];
    const MotionKey& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // Keys at 1 and 3 give 0.5 at time 2; the check keeps a zero span from dividing.
      const float f = span > 0 ? (t - a.time) / span : 1.0f;
      return {t, Lerp(a.offset, b.offset, f), Lerp(a.scale, b.scale, f)};
    }
  }
  return {t, keys.back().offset, keys.back().scale};
}

}  // namespace ombrix
