// The engine: owns every scene object, runs the player loop one frame at a time, loads scenes, runs
// the start-up hooks and delivers named messages. One engine exists at a time, on the main thread.
//
// A frame, in order: advance frame time; run work posted to the main-thread context; deliver the queued
// named messages; apply input and run the Input stage (UI pointer events); Start of new behaviours;
// Update in creation order; timed routines; the Animation stage; the Tweens stage; LateUpdate;
// end-of-frame destruction; a requested scene load; the Layout stage; the Render stage.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/core/synchronization_context.h"
#include "ombrix/core/time.h"

namespace ombrix {

// Places in the frame where the upper layers (UI, tweens, animation, renderer) hook in. SceneUnloaded
// runs during a scene load, after the leaving objects are gone and before the next scene is built.
enum class LoopStage { Input, Animation, Tweens, Layout, Render, SceneUnloaded };

enum class StartupPhase { BeforeSceneLoad, AfterSceneLoad };

// Start-up hooks, registered once per key (a second registration with the same key replaces the first),
// run by Engine::Start around the first scene load.
class OMBRIX_API StartupHooks {
 public:
  static void Register(StartupPhase phase, std::string key, std::function<void()> hook);
  static void Unregister(const std::string& key);
  static void Run(StartupPhase phase);
};

class OMBRIX_API Engine {
 public:
  explicit Engine(std::unique_ptr<IFrameClock> clock = std::make_unique<FixedStepClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine, or null. Readable from any thread.
  static Engine* Current() { return current_.load(std::memory_order_acquire); }

  // Runs the before-load hooks, loads the first scene, runs the after-load hooks. False (and an error
  // entry) when the scene is not registered; the hooks then do not run.
  bool Start(const std::string& firstScene);

  void Step();
  // Runs n frames, fewer when the app quits.
  void RunFrames(std::int64_t frames);
  // Runs frames until this much more unscaled time has passed (game time too, unless it is paused) or
  // the app quits; answers the frames run.
  std::int64_t RunSeconds(double seconds);

  // Adds a callback to a loop stage; callbacks of one stage run in the order added.
  int AddStage(LoopStage stage, std::function<void()> callback);
  void RemoveStage(int id);

  MainThreadContext& mainContext() { return context_; }

  // Runs `action` while `engine` is the running engine, under the lock its destructor takes first, so
  // the engine and its main context cannot go away during the action; false (action not run) when it is
  // gone. Any thread. Keep the action short: a post, not a call back into the engine.
  static bool WhileRunning(const Engine* engine, const std::function<void()>& action);

  // Queues a message for delivery on the main thread at the start of the next frame (after the work
  // posted to the main context): to the sink registered under the receiver's name, else to every
  // component of the named active object that registered method. Any thread. A warning entry when no
  // such sink, object or receiver exists at delivery. At most messageCapacity() messages wait; beyond
  // that the newest are dropped and the next frame logs one warning for the burst.
  static void SendMessage(std::string objectName, std::string method, std::string argument);

  // Makes messages for `receiverName` and `method` go straight to `sink`, on the main thread, with no
  // search of the scene; replaces the name's earlier sink; an empty sink removes it. Any thread. Sinks
  // belong to the process, not to one engine; the engine copies the sink and calls it while it runs.
  using MessageSink = std::function<void(const std::string& argument)>;
  static void RegisterMessageSink(std::string receiverName, std::string method, MessageSink sink);

  // How many messages may wait for the main thread. Any thread.
  static constexpr std::size_t kDefaultMessageCapacity = 4096;
  void setMessageCapacity(std::size_t capacity);
  std::size_t messageCapacity() const;

  // Loads a scene: everything not marked to survive is destroyed, then the scene's builder runs.
  // Inside a frame the load waits for the frame's end.
  bool LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return active_scene_; }

  // A host that applies the activity's life-cycle events itself, earlier in its frame (to record them
  // with its input), turns off the engine's own application of them: events posted between the two
  // would otherwise be applied where the host does not see them.
  void setAppliesAppLifecycleEvents(bool applies) { applies_lifecycle_ = applies; }

  bool isInFrame() const { return in_frame_; }
  // Every live object, in creation order (for hosts and tests).
  std::vector<GameObject*> Objects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(Object*, float);

  GameObject* AddObject(std::unique_ptr<GameObject> object);
  void RegisterBehaviour(Component* component) { component->loop_order_ = next_loop_order_++; }
  // Lists a component that now takes part in the frame's passes, in its creation-order place.
  void EnlistBehaviour(Component* component);
  void UnregisterBehaviour(Component* component);
  // Drops the components that no pass has anything to do with any more.
  void PruneLoop();
  void RequestDestroy(Object* object, double delaySeconds);
  void ProcessDestruction();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void LoadSceneNow(const std::string& name);
  struct PendingMessage;
  void EnqueueMessage(PendingMessage message);
  void DeliverPendingMessages();
  void DeliverMessage(const std::string& objectName, const std::string& method, const std::string& argument);
  void RunStage(LoopStage stage);
  // Calls fn for each behaviour that wants the pass and is not being destroyed.
  template <class Wants, class Fn>
  void ForEachBehaviour(Wants&& wants, Fn&& fn);

  static inline std::atomic<Engine*> current_{nullptr};
  // Guards posting from other threads against the engine going away on the main thread at that moment.
  static inline std::mutex message_mutex_;
  static inline Engine* message_target_ = nullptr;

  std::unique_ptr<IFrameClock> clock_;
  MainThreadContext context_;
  struct PendingMessage {
    std::shared_ptr<const MessageSink> sink;  // null: search the scene for objectName
    bool toRegisteredReceiver;                // a sink holds the name, for another method
    std::string objectName;
    std::string method;
    std::string argument;
  };
  // Messages waiting for the main thread, bounded; guarded by messages_mutex_.
  mutable std::mutex messages_mutex_;
  std::vector<PendingMessage> messages_;
  std::vector<PendingMessage> delivering_;  // reused from frame to frame
  std::size_t message_capacity_ = kDefaultMessageCapacity;
  std::size_t dropped_messages_ = 0;  // since the last delivery
  std::vector<std::unique_ptr<GameObject>> objects_;
  // The components that take part in the frame's passes, by creation order; null where one went. A
  // frame in which nothing happens then costs nothing per still component (images, texts, transforms).
  struct LoopEntry {
    std::uint64_t order;
    Component* component;
  };
  std::vector<LoopEntry> loop_;
  std::uint64_t next_loop_order_ = 0;
  static constexpr std::size_t kNoPass = static_cast<std::size_t>(-1);
  std::size_t loop_cursor_ = kNoPass;  // the entry the running pass is at
  std::vector<Ref<Object>> destroy_queue_;
  struct TimedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<TimedDestroy> timed_destroys_;
  struct StageCallback {
    int id;
    LoopStage stage;
    // Shared, so that a pass holds the one it runs (the callback may add or remove stages) without
    // copying a function, which allocates, on every frame.
    std::shared_ptr<const std::function<void()>> callback;
  };
  std::vector<StageCallback> stages_;
  int next_stage_id_ = 1;
  std::string active_scene_;
  std::string pending_scene_;
  bool in_frame_ = false;
  bool applies_lifecycle_ = true;
};

// Calls fn, logging anything it throws as an exception entry.
OMBRIX_API void InvokeGuarded(const std::function<void()>& fn);

}  // namespace ombrix
