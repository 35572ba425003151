// Component lifecycle bookkeeping and routines.
#include "ombrix/core/component.h"

#include <algorithm>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"

namespace ombrix {

// Turns a component's flags into lifecycle calls and runs its routines. Refresh compares the
// wanted state with live_ and calls OnEnable or OnDisable only on a change, after a first Awake.
// Going live and starting a routine both enlist the component in the engine's loop, and the
// destructor takes it out.
Component::~Component() {
  if (auto* engine = Engine::Current()) engine->UnregisterBehaviour(this);
}

void Component::EnterLoop() {
  if (auto* engine = Engine::Current()) engine->EnlistBehaviour(this);
}

Transform& Component::transform() const { return game_object_->transform(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject::StructureChanged();
  Refresh();
}

void Component::Refresh() {
  if (destroyed_ || !game_object_) return;
  bool active = game_object_->activeInHierarchy();
  if (active && !awoken_) {
    awoken_ = true;
    InvokeGuarded([this] { Awake(); });
    active = game_object_->activeInHierarchy();  // Awake may have deactivated the object
  }
  bool wantLive = active && enabled_ && awoken_ && !destroyed_;
  if (wantLive && !live_) {
    // Set before OnEnable runs, so a component that disables itself there gets its OnDisable from
    // the nested Refresh and no second OnEnable.
    live_ = true;
    EnterLoop();
    InvokeGuarded([this] { OnEnable(); });
  } else if (!wantLive && live_) {
    live_ = false;
    InvokeGuarded([this] { OnDisable(); });
  }
  // Clearing only the enabled flag leaves routines running; they stop when the object is inactive.
  if (!active) StopAllRoutines();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!game_object_ || !game_object_->activeInHierarchy() || destroyed_) {
    Log::Error("Routine couldn't be started because the game object '" + (game_object_ ? game_object_->name() : std::string()) +
               "' is inactive");
    return {};
  }
  auto slot = std::make_unique<RoutineSlot>(RoutineSlot{next_routine_id_++, std::move(routine)});
  RoutineHandle handle{slot->id};
  // The slot lives on the heap, so this pointer stays valid when the first Resume starts another
  // routine and the vector grows.
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  EnterLoop();
  raw->routine.Resume();
  return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
  for (auto& slot : routines_)
    if (slot->id == handle.id) slot->stopped = true;
}

void Component::StopAllRoutines() {
  // Slots are only marked here, because a routine may call this while TickRoutines walks the list;
  // PurgeRoutines erases them afterwards.
  for (auto& slot : routines_) slot->stopped = true;
}

void Component::TickRoutines(double now, std::int64_t frame) {
  // Routines started during this pass are in the list already and wait for their own due time.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot* slot = routines_[i].get();
    if (!slot->stopped && slot->routine.IsDue(now, frame)) slot->routine.Resume();
  }
  PurgeRoutines();
}

void Component::PurgeRoutines() {
  std::erase_if(routines_, [](const auto& slot) { return slot->stopped || slot->routine.done(); });
}

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> handler) {
  messages_[std::move(method)] = std::move(handler);
}

const std::function<void(const std::string&)>* Component::FindMessage(const std::string& method) const {
  auto it = messages_.find(method);
  return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace ombrix
