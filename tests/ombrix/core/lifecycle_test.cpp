// Lifecycle order across activation changes, creation and destruction inside a frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

namespace ombrix::testing {
namespace {
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Drives an engine frame by frame and compares the callbacks that Recorder components write into
// the shared log with an exact expected sequence. Take() returns the entries and empties the log,
// so an expectation covers only what happened since the previous Take(); set-up calls are dropped
// by taking them and ignoring the result. Callbacks caused by AddComponent, SetActive or
// set_enabled can appear without a frame, while Start, Update and LateUpdate need a Step. The
// table-driven test builds its own engine and log per case, because its cases must not see each
// other's objects.
class LifecycleTest : public ::testing::Test {
 protected:
  CallLog log;  // outlives the engine, whose shutdown still records
  Engine engine;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartInFirstFrameThenUpdates) {
  auto* object = GameObject::Create("a");
  object->AddComponent<Recorder>(&log, "a");
  // No frame has run yet, so both calls must come from inside AddComponent.
  EXPECT_THAT(log.Take(), ElementsAre("a.Awake", "a.OnEnable"));
  engine.Step();
  EXPECT_THAT(log.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  engine.Step();
  EXPECT_THAT(log.Take(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ActivationChangesCallEnableAndDisableButNeverAwakeOrStartTwice) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  child->AddComponent<Recorder>(&log, "c");
  engine.Step();
  log.Take();

  // Switching the parent off takes the child out of the hierarchy but leaves the child's own flag
  // set. That is how the child can come back later without being activated itself.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_THAT(log.Take(), ElementsAre("c.OnDisable"));
  engine.Step();
  EXPECT_THAT(log.Take(), IsEmpty());

  parent->SetActive(true);
  engine.Step();
  // OnEnable is repeated but Awake and Start are not, since both already ran before the parent was
  // switched off.
  EXPECT_THAT(log.Take(), ElementsAre("c.OnEnable", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
  // The object has to be inactive before the component is added, otherwise AddComponent would call
  // Awake straight away.
  auto* object = GameObject::Create("sleeper", nullptr, /*active=*/false);
  auto* recorder = object->AddComponent<Recorder>(&log, "s");
  // Disabling the component before its object is first activated separates Awake, which depends on
  // the object being active, from OnEnable, which also needs the component enabled.
  recorder->set_enabled(false);
  engine.Step();
  EXPECT_THAT(log.Take(), IsEmpty());
  object->SetActive(true);
  EXPECT_THAT(log.Take(), ElementsAre("s.Awake"));  // disabled: awake but not enabled
  recorder->set_enabled(true);
  engine.Step();
  // Start was still owed, because the component had never been enabled. It follows OnEnable and
  // precedes the first Update.
  EXPECT_THAT(log.Take(), ElementsAre("s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, BehaviourCreatedDuringUpdateStartsNextFrame) {
  auto* spawner = GameObject::Create("spawner")->AddComponent<Recorder>(&log, "p");
  spawner->onUpdate = [&] {
    spawner->onUpdate = nullptr;
    GameObject::Create("spawned")->AddComponent<Recorder>(&log, "n");
  };
  log.Take();
  engine.Step();
  // The new behaviour wakes in the middle of the Update pass, as AddComponent calls Awake and
  // OnEnable directly. It gets neither Update nor LateUpdate in this frame because it has not
  // started.
  EXPECT_THAT(log.Take(), ElementsAre("p.Start", "p.Update", "n.Awake", "n.OnEnable", "p.LateUpdate"));
  engine.Step();
  // The pending Start runs before the first Update of the frame, even before that of the older p.
  // After that both passes go in creation order.
  EXPECT_THAT(log.Take(), ElementsAre("n.Start", "p.Update", "n.Update", "p.LateUpdate", "n.LateUpdate"));
}

// The frame loop lists only the behaviours that take part; these are the changes a kept list can get
// wrong. Three behaviours a, b (under parent P) and c, in creation order; `before` runs between frames
// (a frame passes after it, so a behaviour that left the list has left it), `during` in one's Update.
TEST(FrameLoopTest, ChangesDuringAndBetweenFramesKeepCreationOrderInEveryPass) {
  // One change to the set of running behaviours. `before` may be null, which skips both the call
  // and its extra frame. `frame` is the expected log of the frame in which `during` runs, and
  // `next` that of the frame after it.
  struct Case {
    const char* name;
    std::function<void(Recorder* a, Recorder* b, GameObject* parent)> before;
    // Must be 'a' or 'c': the loop below takes any value other than 'a' to mean c.
    char updater;  // whose Update runs `during`
    std::function<void(Recorder* a, Recorder* b, GameObject* parent)> during;
    std::vector<std::string> frame, next;
  };
  // The Update pass finishes for all three before the LateUpdate pass begins, so the two kinds
  // never interleave.
  const std::vector<std::string> steady{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                        "c.LateUpdate"};
  const std::vector<std::string> withoutB{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"};
  // What matters is whether the pass has already gone by the changed behaviour. When a's Update
  // enables b, the pass has yet to reach b, so b still updates in this frame. When c's Update
  // enables a, the pass is beyond a, so a misses Update but joins LateUpdate in its first place.
  // Destroying b stops its Update and LateUpdate at once, yet its OnDisable and OnDestroy wait for
  // the end of the frame.
  const std::vector<Case> cases{
      {"a later one disabled", nullptr, 'a', [](Recorder*, Recorder* b, GameObject*) { b->set_enabled(false); },
       {"a.Update", "b.OnDisable", "c.Update", "a.LateUpdate", "c.LateUpdate"}, withoutB},
      {"a later one enabled after it left the list", [](Recorder*, Recorder* b, GameObject*) { b->set_enabled(false); },
       'a', [](Recorder*, Recorder* b, GameObject*) { b->set_enabled(true); },
       {"a.Update", "b.OnEnable", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}, steady},
      {"an earlier one enabled", [](Recorder* a, Recorder*, GameObject*) { a->set_enabled(false); }, 'c',
       [](Recorder* a, Recorder*, GameObject*) { a->set_enabled(true); },
       {"b.Update", "c.Update", "a.OnEnable", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}, steady},
      {"a later one destroyed", nullptr, 'a', [](Recorder*, Recorder* b, GameObject*) { Destroy(b); },
       {"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "b.OnDisable", "b.OnDestroy"}, withoutB},
      {"the parent deactivated", nullptr, 'a', [](Recorder*, Recorder*, GameObject* p) { p->SetActive(false); },
       {"a.Update", "b.OnDisable", "c.Update", "a.LateUpdate", "c.LateUpdate"}, withoutB},
      {"the parent reactivated", [](Recorder*, Recorder*, GameObject* p) { p->SetActive(false); }, 'c',
       [](Recorder*, Recorder*, GameObject* p) { p->SetActive(true); },
       {"a.Update", "c.Update", "b.OnEnable", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}, steady},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    CallLog log;
    Engine engine;
    auto* a = GameObject::Create("A")->AddComponent<Recorder>(&log, "a");
    auto* parent = GameObject::Create("P");
    auto* b = GameObject::Create("B", parent)->AddComponent<Recorder>(&log, "b");
    auto* c = GameObject::Create("C")->AddComponent<Recorder>(&log, "c");
    // This frame uses up the three Start calls, which would otherwise show up in the expected
    // sequences.
    engine.Step();
    if (test.before) {
      test.before(a, b, parent);
      engine.Step();
    }
    log.Take();
    Recorder* updater = test.updater == 'a' ? a : c;
    // The hook is emptied before `during` runs, so the change happens in one frame only and the
    // next frame shows the order that results from it.
    updater->onUpdate = [&] {
      auto once = std::exchange(updater->onUpdate, nullptr);  // keeps this closure alive while it runs
      test.during(a, b, parent);
    };
    engine.Step();
    EXPECT_THAT(log.Take(), ElementsAreArray(test.frame));
    engine.Step();
    EXPECT_THAT(log.Take(), ElementsAreArray(test.next));
  }
}

TEST_F(LifecycleTest, DestructionDuringUpdateHappensAtEndOfFrameChildrenIncluded) {
  auto* killer = GameObject::Create("killer")->AddComponent<Recorder>(&log, "k");
  auto* victim = GameObject::Create("victim");
  victim->AddComponent<Recorder>(&log, "v");
  GameObject::Create("child", victim)->AddComponent<Recorder>(&log, "vc");
  engine.Step();
  log.Take();
  // A Ref does not keep its object alive. It tests false once the object is gone, which makes it
  // the way to observe the destruction; the raw pointer could not be used for that.
  Ref<GameObject> victimRef(victim);
  killer->onUpdate = [&] {
    Destroy(victim);
    Destroy(victim);  // twice is harmless
    EXPECT_TRUE(victimRef);                                  // still there this frame
    EXPECT_EQ(GameObject::Find("victim"), nullptr);          // but no longer found
  };
  engine.Step();
  // Both destruction callbacks come after the LateUpdate pass. OnDisable goes through the whole
  // subtree, parent first, before the first OnDestroy, and the second Destroy call adds no
  // entries. The victims have no Update here because Destroy already took them out of the frame.
  EXPECT_THAT(log.Take(), ElementsAre("k.Update", "k.LateUpdate", "v.OnDisable", "vc.OnDisable", "v.OnDestroy",
                                      "vc.OnDestroy"));
  EXPECT_FALSE(victimRef);
  // Only the killer is left, so the child was removed together with its parent.
  EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, TimedDestructionWaitsGameSeconds) {
  auto* object = GameObject::Create("fx");
  Ref<GameObject> ref(object);
  // The delay is counted in game time. After 59 frames one second has not passed and the object
  // still exists; the sixtieth frame completes it.
  Destroy(object, 1.0f);
  engine.RunFrames(59);
  EXPECT_TRUE(ref);
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObjectAndLookupsFollowTheComponents) {
  auto* object = GameObject::Create("o");
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);  // a miss, remembered until components change
  auto* recorder = object->AddComponent<Recorder>(&log, "r");
  EXPECT_EQ(object->GetComponent<Recorder>(), recorder);
  log.Take();
  Destroy(recorder);
  engine.Step();
  EXPECT_THAT(log.Take(), ElementsAre("r.OnDisable", "r.OnDestroy"));
  // Removing a component has to drop the remembered lookup result too, or this would return a
  // pointer to the destroyed recorder.
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(GameObject::Find("o"), object);
  auto* again = object->AddComponent<Recorder>(&log, "again");
  // The miss just above must not stick either: adding a component makes the next lookup search
  // again.
  EXPECT_EQ(object->GetComponent<Recorder>(), again);
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
  auto sink = std::make_shared<MemorySink>();
  Log::AddSink(sink);
  auto* bad = GameObject::Create("bad")->AddComponent<Recorder>(&log, "b");
  // The exception ends only this one callback. In the same frame g still gets its Update, and b
  // itself still gets its LateUpdate and stays enabled.
  bad->onUpdate = [] { throw std::runtime_error("boom"); };
  GameObject::Create("good")->AddComponent<Recorder>(&log, "g");
  log.Take();
  engine.Step();
  EXPECT_THAT(log.Take(), ElementsAre("b.Start", "g.Start", "b.Update", "g.Update", "b.LateUpdate", "g.LateUpdate"));
  EXPECT_THAT(sink->Messages(LogLevel::Exception), ElementsAre(::testing::HasSubstr("boom")));
  // The log keeps its sinks beyond a single test, so the sink is taken out again here.
  Log::RemoveSink(sink);
}

TEST_F(LifecycleTest, FindChildAndTemplates) {
  // A template is a callable that builds a tree under the given parent and returns its root, so
  // each Instantiate makes new objects.
  Template card = [](GameObject* parent) {
    auto* root = GameObject::Create("Card", parent);
    // The inner Create returns the header, which becomes the parent of the title. This gives the
    // path Header/Title used below.
    GameObject::Create("Title", GameObject::Create("Header", root));
    GameObject::Create("Hidden", root, false);
    return root;
  };
  auto* canvas = GameObject::Create("Canvas");
  auto* a = Instantiate(card, canvas);
  auto* b = Instantiate(card, canvas);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), canvas);
  EXPECT_EQ(a->FindChild("Header/Title")->name(), "Title");
  EXPECT_NE(a->FindChild("Hidden"), nullptr);  // inactive children are found by path
  EXPECT_EQ(a->FindChild("Header/Nope"), nullptr);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // but not by the global search
  EXPECT_EQ(GameObject::Find("Card"), a);          // creation order
}

}  // namespace
}  // namespace ombrix::testing
