// A floating damage number: shows "-<hp>", sits on an anchor, rises with a quadratic ease-out while
// drifting sideways by a random amount, stands while it fades out, and destroys its object at the end.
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

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<ombrix::Sequence> _sequence;
};

}  // namespace dreamweave
