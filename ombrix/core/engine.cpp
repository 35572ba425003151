// The player loop, object ownership, destruction, scene loads and named messages (by registered sink or
// by object search, through one bounded main-thread queue).
#include "ombrix/core/engine.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "ombrix/core/app_lifecycle.h"
#include "ombrix/core/application.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/log_quote.h"

namespace ombrix {

// Runs the game one Step at a time and owns its objects. A step advances time, delivers posted
// work, then takes the behaviours through Start, Update, routines and LateUpdate, with stage
// callbacks in between. Destruction and scene changes asked for during the frame wait in queues
// until those passes are over, and layout and rendering follow. Behaviours sit in a list sorted by
// creation order that may gain entries during a pass but is pruned only between passes. Lifecycle
// calls, hooks and stage callbacks go through this guard, so an exception is logged and the frame
// goes on.
void InvokeGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// ---- start-up hooks ----

namespace {
struct Hook {
  StartupPhase phase;
  std::string key;
  std::function<void()> run;
};
std::mutex hooks_mutex;
// A function-local static, so a hook registered during static initialisation finds the vector
// already constructed.
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
}  // namespace

void StartupHooks::Register(StartupPhase phase, std::string key, std::function<void()> hook) {
  std::lock_guard lock(hooks_mutex);
  auto& hooks = Hooks();
  for (auto& existing : hooks)
    if (existing.key == key) {
      // A known key is replaced in place, so the new hook keeps the old one's position in the
      // running order.
      existing = {phase, std::move(key), std::move(hook)};
      return;
    }
  hooks.push_back({phase, std::move(key), std::move(hook)});
}

void StartupHooks::Unregister(const std::string& key) {
  std::lock_guard lock(hooks_mutex);
  std::erase_if(Hooks(), [&](const Hook& h) { return h.key == key; });
}

void StartupHooks::Run(StartupPhase phase) {
  std::vector<Hook> hooks;
  {
    std::lock_guard lock(hooks_mutex);
    // The hooks run from a copy with the mutex released, so a hook may register or unregister
    // others without deadlock. Such changes count from the next Run.
    hooks = Hooks();
  }
  for (auto& hook : hooks)
    if (hook.phase == phase) InvokeGuarded(hook.run);
}

// ---- engine ----

Engine::Engine(std::unique_ptr<IFrameClock> clock) : clock_(std::move(clock)) {
  Engine* expected = nullptr;
  // The exchange fails when another engine is current, and the throw comes before the resets below
  // can disturb that engine's time and input.
  if (!current_.compare_exchange_strong(expected, this)) throw std::logic_error("an engine is already running");
  if (!clock_) clock_ = std::make_unique<FixedStepClock>();
  Time::Reset();
  Input::Reset();
  Keyboard::Reset();
  Application::ResetForEngine();
  SynchronizationContext::SetCurrent(&context_);
  std::lock_guard lock(message_mutex_);
  message_target_ = this;
}

Engine::~Engine() {
  {
    std::lock_guard lock(message_mutex_);
    message_target_ = nullptr;  // later messages from other threads are dropped, not posted into freed memory
  }
  // Destroy roots last-created first, so later objects (which may refer to earlier ones) go first.
  while (!objects_.empty()) {
    GameObject* root = nullptr;
    // The search starts afresh for each root, since destroying one runs game code that may change
    // objects_.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
      if (!(*it)->parent()) {
        root = it->get();
        break;
      }
    // With no root found, any object will do: each turn must remove something or the loop would
    // not end.
    if (!root) root = objects_.back().get();
    DestroyNow(root);
  }
  Application::SetPlaying(false);
  if (SynchronizationContext::Current() == &context_) SynchronizationContext::SetCurrent(nullptr);
  // Cleared last, because component destructors reach the engine through Current() to leave its
  // loop.
  current_.store(nullptr, std::memory_order_release);
}

bool Engine::Start(const std::string& firstScene) {
  if (!SceneManager::HasScene(firstScene)) {
    Log::Error("Scene '" + firstScene + "' is not registered");
    return false;
  }
  Application::SetPlaying(true);  // hooks see a playing app, as the first scene's objects will
  StartupHooks::Run(StartupPhase::BeforeSceneLoad);
  LoadSceneNow(firstScene);
  StartupHooks::Run(StartupPhase::AfterSceneLoad);
  return true;
}

template <class Wants, class Fn>
void Engine::ForEachBehaviour(Wants&& wants, Fn&& fn) {
  // Behaviours created during the pass wait for the next frame. One listed during the pass (enabled,
  // activated, a routine started) is visited in it when it comes after the running one, as it would be
  // in a walk over every component; EnlistBehaviour moves the cursor past insertions before it.
  const std::uint64_t createdBefore = next_loop_order_;
  // Entries are sorted by order, so the first one at or above createdBefore ends the pass. The
  // size is read again each turn because a callback may enlist more.
  for (loop_cursor_ = 0; loop_cursor_ < loop_.size() && loop_[loop_cursor_].order < createdBefore; ++loop_cursor_) {
    Component* behaviour = loop_[loop_cursor_].component;
    // The entry is null when its component was destructed since the last prune.
    if (behaviour && wants(behaviour) && !behaviour->isDestroyRequested() &&
        !behaviour->gameObject()->isDestroyRequested())
      fn(behaviour);
  }
  loop_cursor_ = kNoPass;
}

void Engine::Step() {
  in_frame_ = true;
  Time::Advance(clock_->NextDelta());
  context_.RunPending();
  DeliverPendingMessages();
  if (applies_lifecycle_) ApplyAppLifecycleEvents();
  Input::BeginFrame();
  Keyboard::BeginFrame();
  RunStage(LoopStage::Input);
  ForEachBehaviour([](Component* b) { return b->live_ && !b->started_; },
                   [](Component* b) {
                     b->started_ = true;
                     InvokeGuarded([b] { b->Start(); });
                   });
  ForEachBehaviour([](Component* b) { return b->live_ && b->started_ && b->has_update_; },
                   [](Component* b) { InvokeGuarded([b] { b->Update(); }); });
  const double now = Time::timeAsDouble();
  const std::int64_t frame = Time::frameCount();
  ForEachBehaviour([](Component* b) { return !b->routines_.empty(); },
                   [&](Component* b) {
                     if (b->gameObject()->activeInHierarchy()) b->TickRoutines(now, frame);
                   });
  RunStage(LoopStage::Animation);
  RunStage(LoopStage::Tweens);
  ForEachBehaviour([](Component* b) { return b->live_ && b->started_ && b->has_late_update_; },
                   [](Component* b) { InvokeGuarded([b] { b->LateUpdate(); }); });
  ProcessDestruction();
  if (!pending_scene_.empty()) {
    std::string scene = std::exchange(pending_scene_, {});
    LoadSceneNow(scene);
  }
  RunStage(LoopStage::Layout);
  RunStage(LoopStage::Render);
  in_frame_ = false;
}

void Engine::RunFrames(std::int64_t frames) {
  // Quitting is looked at between steps, so the frame that asks for it runs to its end.
  for (std::int64_t i = 0; i < frames && !Application::isQuitRequested(); ++i) Step();
}

std::int64_t Engine::RunSeconds(double seconds) {
  // The run's own (unscaled) time, which moves on while game time is paused. It is a sum of steps; the
  // tolerance keeps 120 steps of 1/60 at exactly two seconds.
  const double end = Time::unscaledTimeAsDouble() + seconds - 1e-9;
  std::int64_t frames = 0;
  while (Time::unscaledTimeAsDouble() < end && !Application::isQuitRequested()) {
    Step();
    ++frames;
  }
  return frames;
}

int Engine::AddStage(LoopStage stage, std::function<void()> callback) {
  int id = next_stage_id_++;
  stages_.push_back({id, stage, callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr});
  return id;
}

void Engine::RemoveStage(int id) {
  for (auto& s : stages_)
    if (s.id == id) s.callback = nullptr;  // removed from the list after the current pass
}

void Engine::RunStage(LoopStage stage) {
  // Indexed with the size read each turn, as a callback may add stages and move the vector; one
  // added for this same stage runs in this pass.
  for (std::size_t i = 0; i < stages_.size(); ++i)
    if (stages_[i].stage == stage && stages_[i].callback) {
      // This copy keeps the function alive while it runs, even if it removes its own stage.
      const auto callback = stages_[i].callback;
      InvokeGuarded(*callback);
    }
  std::erase_if(stages_, [](const StageCallback& s) { return !s.callback; });
}

GameObject* Engine::AddObject(std::unique_ptr<GameObject> object) {
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

std::vector<GameObject*> Engine::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

namespace {
bool EarlierThan(const auto& entry, std::uint64_t order) { return entry.order < order; }
}  // namespace

void Engine::EnlistBehaviour(Component* component) {
  if (component->in_loop_) return;
  component->in_loop_ = true;
  auto at = std::lower_bound(loop_.begin(), loop_.end(), component->loop_order_, EarlierThan<LoopEntry>);
  const auto index = static_cast<std::size_t>(at - loop_.begin());
  loop_.insert(at, {component->loop_order_, component});
  // With the cursor at 5, an insertion at 3 or at 5 pushes the running behaviour to 6. Without
  // this step the pass would visit it a second time.
  if (loop_cursor_ != kNoPass && index <= loop_cursor_) ++loop_cursor_;
}

void Engine::UnregisterBehaviour(Component* component) {
  if (!component->in_loop_) return;
  auto at = std::lower_bound(loop_.begin(), loop_.end(), component->loop_order_, EarlierThan<LoopEntry>);
  // The entry is emptied and not erased, so a running pass keeps its indices and the orders stay
  // sorted for the binary search. PruneLoop removes it later.
  if (at != loop_.end() && at->component == component) at->component = nullptr;
}

// Must not run during a pass, because erasing would shift entries under loop_cursor_. A component
// dropped here has in_loop_ cleared so that EnlistBehaviour can list it again.
void Engine::PruneLoop() {
  std::erase_if(loop_, [](const LoopEntry& entry) {
    if (!entry.component) return true;
    if (entry.component->TakesPartInLoop()) return false;
    entry.component->in_loop_ = false;
    return true;
  });
}

void Engine::RequestDestroy(Object* object, double delaySeconds) {
  if (object->destroy_requested_) return;
  if (delaySeconds > 0) {
    // A timed request does not set the flag, so the object takes part as usual until its time
    // comes, and an immediate request can still overtake it.
    timed_destroys_.push_back({Ref<Object>(object), Time::timeAsDouble() + delaySeconds});
    return;
  }
  object->destroy_requested_ = true;
  if (auto* root = dynamic_cast<GameObject*>(object)) {
    // The whole subtree leaves the loop and the search at once.
    std::vector<GameObject*> subtree{root};
    // The vector grows while it is walked, which reaches children of children level by level.
    for (std::size_t i = 0; i < subtree.size(); ++i)
      for (auto* child : subtree[i]->children_) {
        child->destroy_requested_ = true;
        subtree.push_back(child);
      }
  }
  destroy_queue_.push_back(Ref<Object>(object));
}

void Engine::ProcessDestruction() {
  // The tolerance lets a sum of frame steps that falls a hair short of the due time still count as
  // reaching it.
  const double now = Time::timeAsDouble() + 1e-9;
  for (auto& timed : timed_destroys_)
    if (timed.due <= now) {
      // A zero delay goes to destroy_queue_, so this call does not grow the list being walked.
      if (Object* target = timed.target.get()) RequestDestroy(target, 0);
      timed.target = {};
    }
  std::erase_if(timed_destroys_, [](const TimedDestroy& t) { return !t.target; });
  // OnDestroy may destroy more; those go in the same pass.
  while (!destroy_queue_.empty()) {
    // Taking the queue away first means requests made by OnDestroy go into a fresh one, which the
    // outer loop handles next.
    auto queue = std::exchange(destroy_queue_, {});
    for (auto& ref : queue) {
      Object* target = ref.get();
      // Empty when an earlier entry of this batch already took the target with it, such as a
      // parent destroyed before its child.
      if (!target) continue;
      if (auto* object = dynamic_cast<GameObject*>(target)) DestroyNow(object);
      else if (auto* component = dynamic_cast<Component*>(target)) DestroyComponentNow(component);
    }
  }
  PruneLoop();
}

void Engine::DestroyComponentNow(Component* component) {
  if (component->live_) {
    component->live_ = false;
    InvokeGuarded([component] { component->OnDisable(); });
  }
  component->StopAllRoutines();
  // A component that was never awake gets no OnDestroy. The flag is set before the call, so it
  // runs at most once.
  if (component->awoken_ && !component->destroyed_) {
    component->destroyed_ = true;
    InvokeGuarded([component] { component->OnDestroy(); });
  }
  component->destroyed_ = true;
  auto& list = component->game_object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; });
  if (it != list.end()) {
    // Held until the end of this block, so the destructor runs only after the list and the lookups
    // no longer know the component.
    auto owned = std::move(*it);
    list.erase(it);
    component->game_object_->ForgetLookups();
    GameObject::StructureChanged();
  }
}

void Engine::DestroyNow(GameObject* object) {
  // Collect the subtree, then disable all of it before any OnDestroy runs.
  std::vector<GameObject*> subtree{object};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto* child : subtree[i]->children_) subtree.push_back(child);
  std::vector<Ref<Component>> components;
  for (auto* o : subtree) {
    o->destroy_requested_ = true;
    for (auto& c : o->components_) components.push_back(Ref<Component>(c.get()));
  }
  for (auto& ref : components)
    if (Component* c = ref.get(); c && c->live_) {
      c->live_ = false;
      InvokeGuarded([c] { c->OnDisable(); });
    }
  for (auto& ref : components)
    if (Component* c = ref.get()) {
      c->StopAllRoutines();
      // Routines are dropped now, while the whole subtree they may refer to still exists.
      c->PurgeRoutines();
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        InvokeGuarded([c] { c->OnDestroy(); });
      }
      c->destroyed_ = true;
    }
  // Only the top object needs detaching, as the links below it go away with the subtree.
  if (object->parent_) std::erase(object->parent_->children_, object);
  object->parent_ = nullptr;
  GameObject::StructureChanged();
  std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
  // Move the owners out first: a component's destructor must not see a half-erased list.
  std::vector<std::unique_ptr<GameObject>> owned;
  for (auto& o : objects_)
    if (doomed.count(o.get())) owned.push_back(std::move(o));
  std::erase(objects_, nullptr);
  owned.clear();
}

bool Engine::LoadScene(const std::string& name) {
  if (!SceneManager::HasScene(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return false;
  }
  // Within a frame only the name is kept, so of two calls the later one wins.
  if (in_frame_) pending_scene_ = name;
  else LoadSceneNow(name);
  return true;
}

void Engine::LoadSceneNow(const std::string& name) {
  // The roots are collected first because DestroyNow erases from objects_, and held as references
  // because destroying one may take another with it.
  std::vector<Ref<GameObject>> leaving;
  for (auto& o : objects_)
    if (!o->parent() && !o->survivesSceneLoad()) leaving.push_back(Ref<GameObject>(o.get()));
  for (auto& ref : leaving)
    if (GameObject* o = ref.get()) DestroyNow(o);
  PruneLoop();
  RunStage(LoopStage::SceneUnloaded);
  active_scene_ = name;
  if (const auto* builder = SceneManager::Find(name)) InvokeGuarded(*builder);
}

bool Engine::WhileRunning(const Engine* engine, const std::function<void()>& action) {
  // The destructor needs this same mutex before it tears anything down, so the engine stays whole
  // while action runs.
  std::lock_guard lock(message_mutex_);
  if (!engine || message_target_ != engine) return false;
  action();
  return true;
}

namespace {
// Sinks by receiver name, for the whole process; made on first use so static registrations are safe.
struct MessageSinks {
  struct Entry {
    std::string method;
    std::shared_ptr<const Engine::MessageSink> sink;
  };
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> byReceiver;
};
MessageSinks& Sinks() {
  static MessageSinks* sinks = new MessageSinks();  // outlives static destruction: other threads may still send
  return *sinks;
}

void WarnNoReceiver(const std::string& objectName, const std::string& method) {
  Log::Warning("SendMessage " + QuoteForLog(method) + " has no receiver on '" + QuoteForLog(objectName) + "'");
}
}  // namespace

void Engine::RegisterMessageSink(std::string receiverName, std::string method, MessageSink sink) {
  auto& sinks = Sinks();
  std::lock_guard lock(sinks.mutex);
  if (!sink) {
    sinks.byReceiver.erase(receiverName);
    return;
  }
  sinks.byReceiver[std::move(receiverName)] = {std::move(method), std::make_shared<const MessageSink>(std::move(sink))};
}

void Engine::SendMessage(std::string objectName, std::string method, std::string argument) {
  PendingMessage message{nullptr, false, std::move(objectName), std::move(method), std::move(argument)};
  {
    auto& sinks = Sinks();
    std::lock_guard lock(sinks.mutex);
    if (auto it = sinks.byReceiver.find(message.objectName); it != sinks.byReceiver.end()) {
      // A registered receiver takes every method of its name: another one warns at delivery.
      message.toRegisteredReceiver = true;
      if (it->second.method == message.method) message.sink = it->second.sink;
    }
  }
  std::lock_guard lock(message_mutex_);
  if (Engine* engine = message_target_) engine->EnqueueMessage(std::move(message));
}

// When the main thread falls behind a sender, the newest messages are dropped and those already queued
// are kept: what was accepted stays a gap-free prefix of the sender's stream in its order (an advert's
// "show" is never lost to a flood that follows it), and a drop costs the sender no work on the queue.
// Only messages are capped: the main context's posted work (load outcomes, initialisation results) has
// a caller waiting for each item, so dropping one would leave that caller waiting for ever.
void Engine::EnqueueMessage(PendingMessage message) {
  std::lock_guard lock(messages_mutex_);
  if (messages_.size() >= message_capacity_) {
    ++dropped_messages_;
    return;
  }
  messages_.push_back(std::move(message));
}

void Engine::setMessageCapacity(std::size_t capacity) {
  std::lock_guard lock(messages_mutex_);
  message_capacity_ = capacity;
}

std::size_t Engine::messageCapacity() const {
  std::lock_guard lock(messages_mutex_);
  return message_capacity_;
}

void Engine::DeliverPendingMessages() {
  std::size_t dropped = 0, capacity = 0;
  {
    std::lock_guard lock(messages_mutex_);
    if (messages_.empty() && dropped_messages_ == 0) return;
    delivering_.swap(messages_);
    dropped = std::exchange(dropped_messages_, 0);
    capacity = message_capacity_;
  }
  if (dropped > 0)
    Log::Warning("SendMessage: the main-thread queue was full (" + std::to_string(capacity) + "), dropped the " +
                 std::to_string(dropped) + " newest messages");
  for (auto& message : delivering_) {
    try {
      if (message.sink) (*message.sink)(message.argument);
      else if (message.toRegisteredReceiver) WarnNoReceiver(message.objectName, message.method);
      else DeliverMessage(message.objectName, message.method, message.argument);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  delivering_.clear();
}

void Engine::DeliverMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
  GameObject* target = GameObject::Find(objectName);
  if (!target) {
    Log::Warning("SendMessage: no active object named '" + QuoteForLog(objectName) + "' for " + QuoteForLog(method));
    return;
  }
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components_)
    if (c->FindMessage(method)) receivers.push_back(Ref<Component>(c.get()));
  if (receivers.empty()) {
    WarnNoReceiver(objectName, method);
    return;
  }
  for (auto& ref : receivers)
    if (Component* c = ref.get())
      if (const auto* handler = c->FindMessage(method)) (*handler)(argument);
}

}  // namespace ombrix
