// Scene loading with surviving objects, and the start-up hooks around the first load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ombrix/core/application.h"
#include "ombrix/core/scene_manager.h"
#include "recorder.h"

namespace ombrix::testing {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Registers two scenes whose builders each create one recorded object, then starts the engine and
// switches between them. The shared log holds recorder callbacks as well as lines pushed by hooks
// and test code, so one expected sequence shows how they interleave. A memory sink captures error
// messages for the tests that expect a refusal.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("TestFirst", [this] {
      GameObject::Create("first")->AddComponent<Recorder>(&log, "first");
    });
    SceneManager::Register("TestSecond", [this] {
      GameObject::Create("second")->AddComponent<Recorder>(&log, "second");
    });
    Log::AddSink(sink);
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    // The hooks capture local variables of a test body by reference, so they must not stay
    // registered after it. This also runs after tests that registered none.
    StartupHooks::Unregister("test.before");
    StartupHooks::Unregister("test.after");
  }
  CallLog log;  // outlives the engine, whose shutdown still records
  Engine engine;
  std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
};

TEST_F(SceneTest, StartRunsHooksAroundTheFirstLoad) {
  // Registered before the other hook on purpose: the phase decides the order, not the
  // registration.
  StartupHooks::Register(StartupPhase::AfterSceneLoad, "test.after", [&] {
    log.calls.push_back(std::string("after:") + (GameObject::Find("first") ? "scene" : "none"));
  });
  StartupHooks::Register(StartupPhase::BeforeSceneLoad, "test.before", [&] {
    log.calls.push_back(std::string("before:") + (Application::isPlaying() ? "playing" : "idle"));
  });
  ASSERT_TRUE(engine.Start("TestFirst"));
  // The first hook already sees the application playing but runs before the scene is built. The
  // second can find the scene's object.
  EXPECT_THAT(log.Take(), ElementsAre("before:playing", "first.Awake", "first.OnEnable", "after:scene"));
  EXPECT_TRUE(Application::isPlaying());
  EXPECT_EQ(engine.activeSceneName(), "TestFirst");
}

TEST_F(SceneTest, LoadDestroysAllButSurvivorsAndWaitsForTheFrameEnd) {
  ASSERT_TRUE(engine.Start("TestFirst"));
  auto* kept = GameObject::Create("kept");
  GameObject::Create("keptChild", kept)->AddComponent<Recorder>(&log, "keptChild");
  DontDestroyOnLoad(kept->FindChild("keptChild"));  // marks the root
  auto* hidden = GameObject::Create("pump");
  // These flags alone carry the object through the load, without a DontDestroyOnLoad call.
  hidden->set_hideFlags(HideFlags::HideAndDontSave);
  GameObject::Create("plain");
  // Uses up the Start calls, so the next frame logs only updates and the scene change.
  engine.Step();
  log.Take();

  auto* trigger = GameObject::Find("first")->GetComponent<Recorder>();
  trigger->onUpdate = [&] {
    trigger->onUpdate = nullptr;
    EXPECT_TRUE(SceneManager::LoadScene("TestSecond"));
    log.calls.push_back("requested");
  };
  engine.Step();
  // The request returns at once and the frame finishes, LateUpdate included, with the old scene in
  // place. Then the old objects are destroyed before the new scene is built. keptChild has no
  // OnDisable, as survivors are not switched off in between.
  EXPECT_THAT(log.Take(), ElementsAre("first.Update", "requested", "keptChild.Update", "first.LateUpdate",
                                      "keptChild.LateUpdate", "first.OnDisable", "first.OnDestroy",
                                      "second.Awake", "second.OnEnable"));
  EXPECT_EQ(SceneManager::activeSceneName(), "TestSecond");
  EXPECT_NE(GameObject::Find("kept"), nullptr);
  EXPECT_NE(GameObject::Find("pump"), nullptr);
  EXPECT_EQ(GameObject::Find("plain"), nullptr);
  EXPECT_EQ(GameObject::Find("first"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  ASSERT_TRUE(engine.Start("TestFirst"));
  // The name is checked when the load is requested, so the refusal shows in the return value and
  // the current scene stays.
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(sink->Contains("Scene 'Nowhere' is not registered"));
  EXPECT_NE(GameObject::Find("first"), nullptr);
  EXPECT_EQ(engine.activeSceneName(), "TestFirst");
}

TEST(SceneStartTest, UnknownFirstSceneFailsWithoutHooks) {
  Engine engine;
  bool ran = false;
  StartupHooks::Register(StartupPhase::BeforeSceneLoad, "test.unknown", [&] { ran = true; });
  EXPECT_FALSE(engine.Start("Missing"));
  EXPECT_FALSE(ran);
  // The hook refers to the local `ran`, so it has to be removed before this function returns.
  StartupHooks::Unregister("test.unknown");
}

}  // namespace
}  // namespace ombrix::testing
