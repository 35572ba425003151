// A floating damage number: shows "-<hp>", sits on an anchor, rises with a quadratic ease-out while
// drifting sideways by a random amount, stands while it fades out, and destroys its object at the end.
// One spawned while others on its anchor still rise starts a height above the highest, so none covers another.
// A scene component on the number template. Main thread. Relies on ombrix tweens and Random.
#pragma once
#include <memory>

#include "ombrix/core/component.h"

namespace ombrix {
class CanvasGroup;
class RectTransform;
class Sequence;
class Text;
}  // namespace ombrix

namespace dreamweave {

class HpPreShow : public ombrix::Component {
 public:
  ombrix::Text* hpValue = nullptr;
  ombrix::CanvasGroup* canvasGroup = nullptr;
  float moveUpDistance = 40;  // anchor-space units
  float animDuration = 1.2f;  // seconds of the rise
  float fadeDelayRatio = 0.5f;
  float minXOffset = -20;
  float maxXOffset = 20;

  // Shows hp at point and starts the rise and fade.
  void Init(float hp, ombrix::RectTransform* point);
  // Still in its rise (not yet standing to fade).
  bool IsRising() const;

 protected:
  void OnDestroy() override;

 private:
  // The height above the anchor to start from: clear of the numbers on it that still rise.
  float StartHeight() const;

  std::shared_ptr<ombrix::Sequence> _sequence;
  double _riseEnds = 0;  // game time at which the rise is over
};

}  // namespace dreamweave
