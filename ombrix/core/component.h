// A behaviour attached to a game object. The engine calls its lifecycle in this order: Awake (once, when
// the object is first active), OnEnable (each time it becomes active and enabled), Start (once, in the
// first frame after that), Update and LateUpdate (every frame while active and enabled), OnDisable, and
// OnDestroy (once, when destroyed). The object owns its components; main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ombrix/core/object.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/core/routine.h"

namespace ombrix {

class GameObject;
struct Transform;

class OMBRIX_API Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return game_object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and its OnEnable has run.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine to its first wait now, then once per frame when due. Fails (empty handle, an error
  // entry) on an inactive object. The routines stop when the object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Makes this component answer the named message (Engine::SendMessage) with one string argument.
  void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions note that the component's class has none of its own, so that the frame loop
  // stops calling them: most components (transforms, images, texts) never update, and a frame in which
  // nothing happens should not cost a call per component.
  virtual void Update() { has_update_ = false; }
  virtual void LateUpdate() { has_late_update_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  struct RoutineSlot {
    std::uint64_t id;
    Routine routine;
    bool stopped = false;
  };

  // Brings OnEnable/OnDisable in line with the enabled flag and the object's activity.
  void Refresh();
  void TickRoutines(double now, std::int64_t frame);
  void PurgeRoutines();
  // Whether a frame pass can have anything to do with this component: a Start to run, an Update or
  // LateUpdate of its own while live, or routines. The engine's loop keeps only these.
  bool TakesPartInLoop() const {
    return !destroyed_ && ((live_ && (!started_ || has_update_ || has_late_update_)) || !routines_.empty());
  }
  void EnterLoop();
  const std::function<void(const std::string&)>* FindMessage(const std::string& method) const;

  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;  // OnDestroy has run
  bool has_update_ = true, has_late_update_ = true;
  bool in_loop_ = false;          // listed in the engine's frame loop
  std::uint64_t loop_order_ = 0;  // creation order, the order of every pass
  std::uint64_t next_routine_id_ = 1;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
};

}  // namespace ombrix

#include "ombrix/core/game_object.h"

namespace ombrix {
template <class T>
T* Component::GetComponent() const {
  return game_object_ ? game_object_->template GetComponent<T>() : nullptr;
}
}  // namespace ombrix
