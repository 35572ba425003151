// Tween timing, easing, sequences, and the runner that advances them in the Tweens stage.
#include "ombrix/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"

namespace ombrix {
namespace {

// Plays tweens from one shared list. The factories at the end create a tween and add it through
// TweenRunner, whose hidden component hooks Advance into the engine loop; Advance steps the free
// tweens by the time since their start. Step captures start values once, then moves the value with
// Goto and finishes with Complete. A sequence takes its children out of the shared list and drives
// them from its own Goto.
constexpr double kEndTolerance = 1e-6;  // sums of fixed steps land a hair short of round durations

template <class T>
T Lerp(T a, T b, float k) {
  return a + (b - a) * k;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    // Both halves meet at 0.5: 2 * 0.25 and -1 + 3 * 0.5 each give 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    // Overshoots before settling: t = 0.5 gives u = -0.5 and about 1.09. Setters therefore can
    // receive values beyond the end value.
    case Ease::OutBack: {
      const float s = 1.70158f;
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

// The engine hook: one hidden object per engine advances the free tweens each frame.
class TweenRunner final : public Component {
 public:
  static void Ensure();
  static void Add(const TweenHandle& tween);
  static void KillAll() {
    for (auto& t : Active()) t->killed_ = true;
  }
  // Killed or finished tweens stay listed until the next Advance, so the list's size would count
  // too many.
  static std::size_t Count() {
    return std::count_if(Active().begin(), Active().end(), [](const TweenHandle& t) { return t->IsActive(); });
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void Advance();
  static std::vector<TweenHandle>& Active() {
    static std::vector<TweenHandle> active;
    return active;
  }
  static inline Ref<TweenRunner> instance_;
  int stage_id_ = 0;
};

void TweenRunner::Ensure() {
  if (instance_ || !Engine::Current()) return;
  auto* object = GameObject::Create("[Tweens]");
  object->set_hideFlags(HideFlags::HideAndDontSave);
  instance_ = object->AddComponent<TweenRunner>();
}

// Without an engine the tween is still listed, but nothing advances it until a later Add can
// create the runner.
void TweenRunner::Add(const TweenHandle& tween) {
  Ensure();
  tween->start_time_ = Time::timeAsDouble();
  Active().push_back(tween);
}

void TweenRunner::OnEnable() {
  if (auto* engine = Engine::Current()) stage_id_ = engine->AddStage(LoopStage::Tweens, [] { Advance(); });
}
void TweenRunner::OnDisable() {
  if (auto* engine = Engine::Current(); engine && stage_id_) engine->RemoveStage(stage_id_);
  stage_id_ = 0;
}
// Flags the tweens before dropping them, so handles held elsewhere report inactive.
void TweenRunner::OnDestroy() {
  KillAll();
  Active().clear();
}

void TweenRunner::Advance() {
  const double now = Time::timeAsDouble();
  // The copy also keeps each tween alive while its callbacks change the list. Tweens added now get
  // their first step in a later pass.
  auto batch = Active();  // completions may start new tweens
  for (auto& tween : batch)
    if (tween->IsActive() && !tween->nested_) tween->Step(now - tween->start_time_);
  // A tween is listed at creation and nested only afterwards, so this is where a sequence's
  // children leave the list.
  std::erase_if(Active(), [](const TweenHandle& t) { return !t->IsActive() || t->nested_; });
}

// With complete, killed_ stays false, so the tween ends as completed. Start values are captured
// first if no step has run, because Goto interpolates from them. An inactive tween is left alone.
void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete) {
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    Goto(Duration());
    Complete();
    return;
  }
  killed_ = true;
}

float Tween::EasedFraction(float t) const {
  // Avoids dividing by zero: a tween without length is at its end at once.
  if (duration_ <= 0) return 1;
  return EaseValue(ease_, t / duration_);
}

void Tween::Step(double elapsed) {
  if (!IsActive()) return;
  // Checked before Begin and Goto, which touch the target. The completion callback does not run.
  if (TargetLost()) {
    killed_ = true;
    return;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const double duration = Duration();
  // With duration 1, an elapsed time of 0.9999995 already counts as finished, and Goto gets
  // exactly 1.
  if (elapsed + kEndTolerance >= duration) {
    Goto(static_cast<float>(duration));
    Complete();
  } else {
    Goto(static_cast<float>(std::max(0.0, elapsed)));
  }
}

void Tween::Complete() {
  // Set before the callback, which therefore sees an inactive tween and cannot complete it again
  // through Kill. Moving the callback out makes it run once.
  completed_ = true;
  if (auto callback = std::move(on_complete_)) InvokeGuarded(callback);
}

void Sequence::Place(float at, const TweenHandle& tween) {
  if (!tween) return;
  tween->nested_ = true;
  items_.push_back({at, tween});
  last_start_ = at;
  // The child's length is read now, so later growth of a nested sequence is not noticed. A short
  // child inside the timeline does not shrink it.
  duration_ = std::max(duration_, at + tween->Duration());
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  Place(duration_, tween);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  last_start_ = duration_;
  duration_ += std::max(0.f, seconds);
  return *this;
}
// After appending 1 s and 0.5 s tweens, joining a 2 s one starts it at 1 and extends the sequence
// to 3.
Sequence& Sequence::Join(const TweenHandle& tween) {
  float at = last_start_;
  Place(at, tween);
  last_start_ = at;
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  Place(std::max(0.f, atSeconds), tween);
  return *this;
}

// Children run in the order they were placed, and one that has ended is not revisited. The
// sequence's own ease is not applied to t.
void Sequence::Goto(float t) {
  for (auto& item : items_) {
    Tween& tw = *item.tween;
    if (tw.killed_ || tw.completed_ || t < item.at) continue;
    if (tw.TargetLost()) {
      tw.killed_ = true;
      continue;
    }
    // Start values are read when the playhead arrives, so a second move of the same object begins
    // where the first left it.
    if (!tw.begun_) {
      tw.begun_ = true;
      tw.Begin();
    }
    float local = std::min(t - item.at, tw.Duration());
    tw.Goto(local);
    if (local >= tw.Duration()) tw.Complete();
  }
}

namespace {

class LocalMoveTween final : public Tween {
 public:
  LocalMoveTween(GameObject* object, Vector3 to, float duration, std::optional<Vector3> from)
      : Tween(duration), object_(object), to_(to), from_(from) {}

 protected:
  bool TargetLost() const override { return !object_; }
  void Begin() override {
    if (!from_) from_ = Read();
  }
  void Goto(float t) override { Write(Lerp(*from_, to_, EasedFraction(t))); }

 private:
  Vector3 Read() const {
    GameObject* o = object_.get();
    if (auto* rect = o->GetComponent<RectTransform>()) return rect->localPosition();
    return o->transform().localPosition;
  }
  void Write(Vector3 p) const {
    GameObject* o = object_.get();
    if (!o) return;
    if (auto* rect = o->GetComponent<RectTransform>()) rect->SetLocalPosition(p);
    else o->transform().localPosition = p;
  }
  Ref<GameObject> object_;
  Vector3 to_;
  std::optional<Vector3> from_;
};

class FloatTween final : public Tween {
 public:
  FloatTween(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
             const Object* owner)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(to), owned_(owner != nullptr) {
    if (owner) owner_ = owner->lifeToken();
  }

 protected:
  // A default weak_ptr also reports expired, so owned_ tells "no owner given" from "owner gone".
  bool TargetLost() const override { return owned_ && owner_.expired(); }
  void Begin() override { from_ = getter_(); }
  void Goto(float t) override { setter_(Lerp(from_, to_, EasedFraction(t))); }

 private:
  std::function<float()> getter_;
  std::function<void(float)> setter_;
  float from_ = 0, to_;
  bool owned_;
  std::weak_ptr<const int> owner_;
};

}  // namespace

TweenHandle Tweens::LocalMove(GameObject* object, Vector3 to, float duration, std::optional<Vector3> from) {
  auto tween = std::make_shared<LocalMoveTween>(object, to, duration, from);
  TweenRunner::Add(tween);
  return tween;
}

TweenHandle Tweens::Fade(CanvasGroup* group, float to, float duration) {
  Ref<CanvasGroup> ref(group);
  // A null group passes a null owner: the tween then runs its full time without effect and still
  // completes.
  return To([ref] { return ref ? ref->alpha() : 0.f; },
            [ref](float a) {
              if (ref) ref->set_alpha(a);
            },
            to, duration, group);
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                       const Object* owner) {
  auto tween = std::make_shared<FloatTween>(std::move(getter), std::move(setter), to, duration, owner);
  TweenRunner::Add(tween);
  return tween;
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
  // An empty sequence has duration 0 and completes at its first step, so fill it before the Tweens
  // stage next runs. make_shared cannot reach the protected constructor.
  auto sequence = std::shared_ptr<Sequence>(new Sequence());
  TweenRunner::Add(sequence);
  return sequence;
}

void Tweens::KillAll() { TweenRunner::KillAll(); }
std::size_t Tweens::ActiveCount() { return TweenRunner::Count(); }

}  // namespace ombrix
