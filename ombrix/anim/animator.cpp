// The animation controller's state machine, clock and event firing.
#include "ombrix/anim/animator.h"

#include <algorithm>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/rect_transform.h"

namespace ombrix {
namespace {

// A UI object is placed by its rect transform, anything else by its plain transform.
Vector3 LocalPosition(GameObject* object) {
  if (auto* rect = object->GetComponent<RectTransform>()) return rect->localPosition();
  return object->transform().localPosition;
}

// Through the rect transform where there is one, so the canvas knows to redraw.
void SetLocalScale(GameObject* object, Vector3 scale) {
  if (auto* rect = object->GetComponent<RectTransform>()) rect->SetLocalScale(scale);
  else object->transform().localScale = scale;
}

void SetLocalPosition(GameObject* object, Vector3 position) {
  if (auto* rect = object->GetComponent<RectTransform>()) rect->SetLocalPosition(position);
  else object->transform().localPosition = position;
}

}  // namespace

void Animator::AddState(AnimationClip clip) {
  // Sample walks the keys in order and needs them sorted; sorted events make FireEvents call
  // receivers in time order.
  std::sort(clip.keys.begin(), clip.keys.end(), [](const MotionKey& a, const MotionKey& b) { return a.time < b.time; });
  std::sort(clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // Copied out first, because clip is moved from before the name is used for the default state.
  const std::string name = clip.name;
  auto same = std::find_if(clips_.begin(), clips_.end(), [&](const AnimationClip& c) { return c.name == name; });
  if (same != clips_.end()) *same = std::move(clip);
  else clips_.push_back(std::move(clip));
  // The first state added becomes both the default and the current one; replacing a clip of the
  // same name changes neither.
  if (default_.empty()) {
    default_ = name;
    current_ = name;
  }
}

void Animator::AddTriggerTransition(std::string trigger, std::string target) {
  transitions_[std::move(trigger)] = std::move(target);
}

void Animator::BindEvent(std::string functionName, std::function<void()> receiver) {
  receivers_[std::move(functionName)] = std::move(receiver);
}

void Animator::SetTrigger(const std::string& name) {
  // Setting a trigger that is already pending does nothing, so it keeps its first place in the
  // order. The set and the list must hold the same names.
  if (triggers_.insert(name).second) trigger_order_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_.erase(name);
  std::erase(trigger_order_, name);
}

void Animator::OnEnable() {
  // The stage's callback captures this, so OnDisable has to remove it; an id of 0 means no stage
  // is registered.
  if (Engine* engine = Engine::Current())
    stage_id_ = engine->AddStage(LoopStage::Animation, [this] { Advance(Time::deltaTime()); });
}

void Animator::OnDisable() {
  if (Engine* engine = Engine::Current(); engine && stage_id_) engine->RemoveStage(stage_id_);
  stage_id_ = 0;
}

const AnimationClip* Animator::Clip(const std::string& state) const {
  for (const auto& clip : clips_)
    if (clip.name == state) return &clip;
  return nullptr;
}

void Animator::Enter(const std::string& state) {
  // A keyed play starts from wherever the object rests now and gives it back at the end.
  if (const AnimationClip* leaving = Clip(current_); leaving && !leaving->keys.empty() && posed_) {
    SetLocalPosition(gameObject(), rest_position_);
    SetLocalScale(gameObject(), rest_scale_);
    posed_ = false;
  }
  // Changes state by name alone, so the caller checks that the state exists. The clock restarts,
  // and just_entered_ lets the next Advance fire events that sit exactly at time 0.
  current_ = state;
  time_ = 0;
  just_entered_ = true;
}

// Takes at most one transition per Advance, the earliest set trigger that can act now. Those
// behind it stay pending for later frames.
void Animator::ConsumeTriggers() {
  for (std::size_t i = 0; i < trigger_order_.size(); ++i) {
    // A copy, since ResetTrigger erases this very element from the list; the loop also returns
    // right after that, because its index no longer fits.
    const std::string trigger = trigger_order_[i];
    auto transition = transitions_.find(trigger);
    if (transition == transitions_.end()) continue;  // stays set, as an unused parameter would
    if (transition->second == current_) continue;    // waits for the running play to end
    if (!Clip(transition->second)) {
      Log::Warning("Animator: trigger '" + trigger + "' leads to unknown state '" + transition->second + "'");
      continue;
    }
    ResetTrigger(trigger);
    Enter(transition->second);
    return;
  }
}

// Covers the times after from up to and including to, so an event at 0.5 fires in the step from
// 0.4 to 0.5 and not again in the step from 0.5 to 0.6. inclusiveStart adds from itself, for a
// fresh entry or a new lap.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart) {
  for (const auto& event : clip.events) {
    const bool after = inclusiveStart ? event.time >= from : event.time > from;
    if (!after || event.time > to) continue;
    auto receiver = receivers_.find(event.functionName);
    if (receiver == receivers_.end() || !receiver->second) {
      Log::Warning("Animator: event '" + event.functionName + "' of clip '" + clip.name + "' has no receiver");
      continue;
    }
    receiver->second();
  }
}

void Animator::ApplyPose(const AnimationClip& clip) {
  if (clip.keys.empty()) return;
  // The rest pose is captured once per play, before the first change. Capturing it again on a
  // posed object would add the offsets up frame after frame; Enter restores it and clears posed_.
  if (!posed_) {
    rest_position_ = LocalPosition(gameObject());
    rest_scale_ = transform().localScale;
    posed_ = true;
  }
  const MotionKey pose = clip.Sample(time_);
  SetLocalPosition(gameObject(), rest_position_ + pose.offset);
  SetLocalScale(gameObject(), {rest_scale_.x * pose.scale.x, rest_scale_.y * pose.scale.y, rest_scale_.z * pose.scale.z});
}

void Animator::Advance(float dt) {
  if (clips_.empty()) return;
  ConsumeTriggers();
  // Looked up after the triggers, which may have changed the state. The pointer leads into clips_,
  // so it holds only while no state is added.
  const AnimationClip* clip = Clip(current_);
  if (!clip) return;
  const float from = time_;
  const bool entered = std::exchange(just_entered_, false);
  time_ += dt * speed;
  if (time_ >= clip->length && clip->length >= 0) {
    // A zero length takes the path below even with loop set, because wrapping divides by the
    // length.
    if (clip->loop && clip->length > 0) {
      // Events up to the end, then around again from the start.
      FireEvents(*clip, from, clip->length, entered);
      // Drops the whole laps and keeps the remainder: with length 2 and time 5, two laps go and 1
      // is left.
      time_ -= clip->length * static_cast<float>(static_cast<int>(time_ / clip->length));
      FireEvents(*clip, 0, time_, true);
      ApplyPose(*clip);
      return;
    }
    FireEvents(*clip, from, clip->length, entered);
    // Pins the clock to the end so the final pose is exact. A default state that has run out stays
    // here: later steps start and stop at length, fire nothing and hold that pose.
    time_ = clip->length;
    ApplyPose(*clip);
    if (current_ != default_) Enter(default_);
    // The default state rests at its start until something else plays.
    just_entered_ = false;
    // Poses the state just entered within the same frame, so the object does not show its bare
    // rest pose until the next Advance.
    if (const AnimationClip* idle = Clip(current_)) ApplyPose(*idle);
    return;
  }
  FireEvents(*clip, from, time_, entered);
  ApplyPose(*clip);
}

}  // namespace ombrix
