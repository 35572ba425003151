// An animation controller on a game object: named states that each play one clip, a default state, and
// trigger transitions from any state into a state that returns to the default when its clip ends. It
// advances in the engine's Animation stage (after Update and routines), moves its object by the clip's
// keys (a UI object through its rect transform) and fires the clip's events through receivers bound by
// name. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ombrix/anim/animation_clip.h"
#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Animator : public Component {
 public:
  // Adds or replaces a state playing clip. The first state added is the default one.
  void AddState(AnimationClip clip);
  // A set trigger moves from any state into target, which plays once and then returns to the default.
  void AddTriggerTransition(std::string trigger, std::string target);
  // Receives the clip events named functionName.
  void BindEvent(std::string functionName, std::function<void()> receiver);

  // Sets a trigger; it stays set until a transition consumes it. A trigger for the state already
  // playing waits until that play has ended, so every trigger gives exactly one full play.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const { return triggers_.contains(name); }

  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  float speed = 1;

  // Moves the animation on by dt seconds (the Animation stage calls it with the frame's step).
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(const std::string& state);
  void ConsumeTriggers();
  // Fires the events of the playing clip in (from, to], or [from, to] right after entering.
  void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart);
  void ApplyPose(const AnimationClip& clip);
  const AnimationClip* Clip(const std::string& state) const;

  std::vector<AnimationClip> clips_;
  std::string default_;
  std::string current_;
  float time_ = 0;
  bool just_entered_ = false;
  std::unordered_map<std::string, std::string> transitions_;  // trigger -> target state
  std::vector<std::string> trigger_order_;                   // triggers in the order they were set
  std::unordered_set<std::string> triggers_;
  std::unordered_map<std::string, std::function<void()>> receivers_;
  Vector3 rest_position_;
  Vector3 rest_scale_{1, 1, 1};
  bool posed_ = false;
  int stage_id_ = 0;
};

}  // namespace ombrix
