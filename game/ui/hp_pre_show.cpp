// The number's text, its placement on the anchor and its one tween sequence.
#include "game/ui/hp_pre_show.h"

#include "game/format/text_format.h"
#include "ombrix/core/random.h"
#include "ombrix/tween/tween.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

// Turns a damage value into a number that removes itself: Init sets the text, hangs the object on
// the anchor and builds one sequence that moves, fades and finally destroys it. OnDestroy kills
// that sequence, so its tweens do not outlive the object they move.
void HpPreShow::Init(float hp, ombrix::RectTransform* point) {
  if (hpValue) hpValue->set_text("-" + FormatFloat(hp));
  if (canvasGroup) canvasGroup->set_alpha(1);

  ombrix::GameObject* self = gameObject();
  if (point) self->SetParent(point->gameObject());  // keeps the local values, not the world position
  if (auto* rect = GetComponent<ombrix::RectTransform>()) rect->SetLocalPosition({0, 0, 0});
  else self->transform().localPosition = {0, 0, 0};

  const float dx = ombrix::Random::Range(minXOffset, maxXOffset);
  // With the defaults the interval is 1.2 × 0.5 = 0.6 s and the fade gets the other 0.6 s; a ratio
  // above 1 would make the fade negative.
  const float interval = animDuration * fadeDelayRatio;
  const float fade = animDuration - interval;

  _sequence = ombrix::Tweens::NewSequence();
  _sequence->Append(
      ombrix::Tweens::LocalMove(self, {dx, moveUpDistance, 0}, animDuration, ombrix::Vector3{0, 0, 0})
          ->SetEase(ombrix::Ease::OutQuad)
          .shared_from_this());
  _sequence->AppendInterval(interval);
  if (canvasGroup) _sequence->Join(ombrix::Tweens::Fade(canvasGroup, 0, fade));
  // The callback tests this reference, so an object already gone is not destroyed again.
  ombrix::Ref<ombrix::GameObject> owner(self);
  _sequence->OnComplete([owner] {
    if (auto* object = owner.get()) ombrix::Destroy(object);
  });
}

void HpPreShow::OnDestroy() {
  if (_sequence) _sequence->Kill();
}

}  // namespace dreamweave
