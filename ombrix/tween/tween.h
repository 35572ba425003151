// Tweens: a value moved from a start to an end over a duration with an easing curve, advanced every
// frame by game time in the engine's Tweens stage; sequences place tweens and intervals on one
// timeline (append, join, insert). A tween whose target object is gone stops silently. Tweens start
// playing when created; the handle may be dropped. Main thread.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ombrix/core/math.h"
#include "ombrix/core/object.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class GameObject;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };
// The eased fraction for t in 0..1.
OMBRIX_API float EaseValue(Ease ease, float t);

class OMBRIX_API Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    on_complete_ = std::move(callback);
    return *this;
  }
  // Stops the tween where it is; with complete, it jumps to its end and runs its completion first.
  void Kill(bool complete = false);
  bool IsActive() const { return !killed_ && !completed_; }
  bool IsComplete() const { return completed_; }
  virtual float Duration() const { return duration_; }

 protected:
  friend class Sequence;
  friend class TweenRunner;
  explicit Tween(float duration) : duration_(duration) {}
  // Captures start values (at the tween's first step).
  virtual void Begin() {}
  // Shows the tween at local time t (0..Duration()).
  virtual void Goto(float t) = 0;
  // The target is gone.
  virtual bool TargetLost() const { return false; }
  void Step(double elapsed);
  void Complete();
  float EasedFraction(float t) const;

  float duration_;
  Ease ease_ = Ease::OutQuad;
  std::function<void()> on_complete_;
  bool begun_ = false, killed_ = false, completed_ = false, nested_ = false;
  double start_time_ = 0;
};

using TweenHandle = std::shared_ptr<Tween>;

class OMBRIX_API Sequence final : public Tween {
 public:
  // At the current end of the sequence.
  Sequence& Append(const TweenHandle& tween);
  // An empty stretch at the end.
  Sequence& AppendInterval(float seconds);
  // At the start of the last appended, inserted or interval item.
  Sequence& Join(const TweenHandle& tween);
  // At an absolute time.
  Sequence& Insert(float atSeconds, const TweenHandle& tween);
  float Duration() const override { return duration_; }

 protected:
  Sequence() : Tween(0) {}
  void Goto(float t) override;
  friend class Tweens;

 private:
  struct Item {
    float at;
    TweenHandle tween;
  };
  void Place(float at, const TweenHandle& tween);
  std::vector<Item> items_;
  float last_start_ = 0;
};

class OMBRIX_API Tweens {
 public:
  // Moves the object's local position (its rect transform's when it has one).
  static TweenHandle LocalMove(GameObject* object, Vector3 to, float duration, std::optional<Vector3> from = {});
  // Fades a canvas group's opacity.
  static TweenHandle Fade(CanvasGroup* group, float to, float duration);
  // Any float through a getter and setter, alive while the owner exists (when given).
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                        const Object* owner = nullptr);
  static std::shared_ptr<Sequence> NewSequence();
  // Kills every tween (scene changes and tests).
  static void KillAll();
  static std::size_t ActiveCount();
};

}  // namespace ombrix
