// The number's text, its placement on the anchor and its one tween sequence.
#include "game/ui/hp_pre_show.h"

#include <algorithm>

#include "game/format/text_format.h"
#include "ombrix/core/random.h"
#include "ombrix/core/time.h"
#include "ombrix/tween/tween.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

void HpPreShow::Init(float hp, ombrix::RectTransform* point) {
  if (hpValue) hpValue->set_text("-" + FormatFloat(hp));
  if (canvasGroup) canvasGroup->set_alpha(1);

  ombrix::GameObject* self = gameObject();
  if (point) self->SetParent(point->gameObject());  // keeps the local values, not the world position
  const float startY = StartHeight();
  if (auto* rect = GetComponent<ombrix::RectTransform>()) rect->SetLocalPosition({0, startY, 0});
  else self->transform().localPosition = {0, startY, 0};

  const float dx = ombrix::Random::Range(minXOffset, maxXOffset);
  const float interval = animDuration * fadeDelayRatio;
  const float fade = animDuration - interval;

  _sequence = ombrix::Tweens::NewSequence();
  _sequence->Append(
      ombrix::Tweens::LocalMove(self, {dx, startY + moveUpDistance, 0}, animDuration, ombrix::Vector3{0, startY, 0})
          ->SetEase(ombrix::Ease::OutQuad)
          .shared_from_this());
  _sequence->AppendInterval(interval);
  if (canvasGroup) _sequence->Join(ombrix::Tweens::Fade(canvasGroup, 0, fade));
  ombrix::Ref<ombrix::GameObject> owner(self);
  _sequence->OnComplete([owner] {
    if (auto* object = owner.get()) ombrix::Destroy(object);
  });
  _riseEnds = ombrix::Time::timeAsDouble() + animDuration;
}

bool HpPreShow::IsRising() const { return ombrix::Time::timeAsDouble() < _riseEnds; }

// Every number rises by the same ease-out, which slows as it goes: one that starts a full height above
// another's place gains on it no faster than the older one climbs, so the gap never closes. The older
// ones still move this frame before the new one's rise begins: the margin is the most one frame climbs
// (the ease-out's top speed, twice the average).
float HpPreShow::StartHeight() const {
  const auto* own = GetComponent<ombrix::RectTransform>();
  const ombrix::GameObject* anchor = gameObject()->parent();
  if (!own || !anchor) return 0;
  const float frameClimb = animDuration > 0 ? 2 * moveUpDistance * ombrix::Time::deltaTime() / animDuration : 0;
  const float height = own->rect().height + frameClimb;
  float start = 0;
  for (const ombrix::GameObject* sibling : anchor->children()) {
    const auto* other = sibling->GetComponent<HpPreShow>();
    if (sibling == gameObject() || !other || !other->IsRising()) continue;
    if (const auto* rect = sibling->GetComponent<ombrix::RectTransform>())
      start = std::max(start, rect->localPosition().y + height);
  }
  return start;
}

void HpPreShow::OnDestroy() {
  if (_sequence) _sequence->Kill();
}

}  // namespace dreamweave
