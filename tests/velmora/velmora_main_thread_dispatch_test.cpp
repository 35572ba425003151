// Main-thread dispatch: inline on the main thread, through the captured context from other threads, and
// through the queue and pump when no context was captured; the pump object's life.
#include <gmock/gmock.h>

#include <stdexcept>
#include <atomic>
#include <thread>

#include "ombrix/core/application.h"
#include "ombrix/core/game_object.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_layer_fixture.h"
#include "velmora_test_hooks.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ombrix::LogLevel;

// Makes dispatches from the test's own thread and from short-lived workers, then steps the engine
// and checks what ran, on which thread and in which order. FromWorker joins before it returns, so
// the worker's dispatches have all been made by the next line, and the checks placed before Step
// show what is still waiting. With the main context left set, worker dispatches travel through the
// engine's context; SetMainContext(nullptr) turns them to the pending queue, which the pump drains
// once a frame. The racing tests start their own threads, because a joined worker could never
// overlap with the main thread.
void FromWorker(std::function<void()> work) { std::thread(std::move(work)).join(); }

using DispatchTest = VelmoraLayerTest;

TEST_F(DispatchTest, StartUpCapturesMainThreadAndMakesHiddenSurvivingPump) {
  EXPECT_TRUE(VelmoraAdSdk::IsMainThread());
  // Starts as true so that the check fails if the worker never assigns it.
  bool workerIsMain = true;
  FromWorker([&] { workerIsMain = VelmoraAdSdk::IsMainThread(); });
  EXPECT_FALSE(workerIsMain);
  auto* pump = ombrix::GameObject::Find("VelmoraOmbrixThreadPump");
  ASSERT_NE(pump, nullptr);
  EXPECT_EQ(pump->hideFlags(), ombrix::HideFlags::HideAndDontSave);
  EXPECT_TRUE(pump->survivesSceneLoad());
  engine->LoadScene("VelmoraTestScene");
  engine->Step();
  // Comparing with the first pointer, not just with null, tells a pump that survived the load from
  // one made again under the same name.
  EXPECT_EQ(ombrix::GameObject::Find("VelmoraOmbrixThreadPump"), pump);
}

TEST_F(DispatchTest, NullActionDoesNothingAndMainThreadRunsInlineWithFailurePropagating) {
  VelmoraAdSdk::DispatchToMainThread(nullptr);
  bool ran = false;
  VelmoraAdSdk::DispatchToMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);
  // An inline action still has its caller on the stack, so the error reaches it. From a worker the
  // caller has moved on, and the next test expects a log entry instead.
  EXPECT_THROW(VelmoraAdSdk::DispatchToMainThread([] { throw std::runtime_error("inline"); }), std::runtime_error);
  EXPECT_EQ(test_hooks::PendingActionCount(), 0u);
}

TEST_F(DispatchTest, WorkerDispatchGoesThroughContextAndFailureIsLoggedNotRaised) {
  std::vector<std::thread::id> ranOn;
  FromWorker([&] {
    VelmoraAdSdk::DispatchToMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
    // The throwing action sits between two good ones, so two entries in ranOn show that a failure
    // does not stop the actions after it.
    VelmoraAdSdk::DispatchToMainThread([] { throw std::runtime_error("boom in context"); });
    VelmoraAdSdk::DispatchToMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
  });
  EXPECT_TRUE(ranOn.empty());
  EXPECT_EQ(test_hooks::PendingActionCount(), 0u);  // the context, not the queue
  engine->Step();
  EXPECT_THAT(ranOn, ElementsAre(mainThread, mainThread));
  EXPECT_THAT(Lines(LogLevel::Exception), ElementsAre("boom in context"));
}

TEST_F(DispatchTest, WithoutContextThreeQueuedActionsRunNextFrameInOrderPastAFailure) {
  // Only the context is cleared. The pump made at start-up is still there, so a single Step is
  // enough to drain the queue.
  test_hooks::SetMainContext(nullptr);
  std::vector<int> order;
  FromWorker([&] {
    VelmoraAdSdk::DispatchToMainThread([&] { order.push_back(1); });
    VelmoraAdSdk::DispatchToMainThread([] { throw std::runtime_error("second failed"); });
    VelmoraAdSdk::DispatchToMainThread([&] { order.push_back(3); });
  });
  EXPECT_EQ(test_hooks::PendingActionCount(), 3u);
  EXPECT_TRUE(order.empty());
  engine->Step();
  EXPECT_THAT(order, ElementsAre(1, 3));
  EXPECT_THAT(Lines(LogLevel::Exception), ElementsAre("second failed"));
  EXPECT_EQ(test_hooks::PendingActionCount(), 0u);
}

TEST_F(DispatchTest, ActionDispatchedDuringDrainRunsInsideTheFirst) {
  test_hooks::SetMainContext(nullptr);
  std::vector<std::string> trace;
  FromWorker([&] {
    VelmoraAdSdk::DispatchToMainThread([&] {
      trace.push_back("outer begin");
      // The outer action already runs on the main thread, so this dispatch is inline even without
      // a context. Had it been queued, "inner" would come after "outer end".
      VelmoraAdSdk::DispatchToMainThread([&] { trace.push_back("inner"); });
      trace.push_back("outer end");
    });
  });
  engine->Step();
  EXPECT_THAT(trace, ElementsAre("outer begin", "inner", "outer end"));
}

TEST_F(DispatchTest, ActionQueuedDuringDrainWaitsForNextFrame) {
  test_hooks::SetMainContext(nullptr);
  std::vector<int> order;
  std::thread late;
  FromWorker([&] {
    VelmoraAdSdk::DispatchToMainThread([&] {
      order.push_back(1);
      // Needs another thread, since a dispatch from the action itself would run inline. The join
      // puts the second action in the queue while the drain is still running, so a drain that
      // looped until the queue was empty would give 1, 2 in the first frame. The join would also
      // hang if the drain held the queue's lock while running actions.
      late = std::thread([&] { VelmoraAdSdk::DispatchToMainThread([&] { order.push_back(2); }); });
      late.join();
    });
  });
  engine->Step();
  EXPECT_THAT(order, ElementsAre(1));
  engine->Step();
  EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(DispatchTest, DestroyedPumpIsMadeAgainByNextMainThreadEnsureAndQueueWaitsMeanwhile) {
  auto* first = ombrix::GameObject::Find("VelmoraOmbrixThreadPump");
  ASSERT_NE(first, nullptr);
  ombrix::Destroy(first);
  engine->Step();
  // A frame by itself does not bring the pump back; that takes an EnsurePump on the main thread.
  EXPECT_FALSE(test_hooks::HasPump());
  EXPECT_EQ(ombrix::GameObject::Find("VelmoraOmbrixThreadPump"), nullptr);

  test_hooks::SetMainContext(nullptr);
  bool ran = false;
  FromWorker([&] { VelmoraAdSdk::DispatchToMainThread([&] { ran = true; }); });
  engine->Step();
  EXPECT_FALSE(ran);  // no pump and no context: the action waits, it is not dropped
  EXPECT_EQ(test_hooks::PendingActionCount(), 1u);

  // Called on the main thread, so the pump exists on return, and the next Step drains the action
  // queued before it was made.
  test_hooks::EnsurePump();
  auto* second = ombrix::GameObject::Find("VelmoraOmbrixThreadPump");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->hideFlags(), ombrix::HideFlags::HideAndDontSave);
  engine->Step();
  EXPECT_TRUE(ran);
}

TEST_F(DispatchTest, EnsureFromWorkerPostsPumpCreationToMainContext) {
  ombrix::Destroy(ombrix::GameObject::Find("VelmoraOmbrixThreadPump"));
  engine->Step();
  ASSERT_FALSE(test_hooks::HasPump());
  // The context is still set here, so the worker only posts the creation, and HasPump stays false
  // until Step runs the posted work.
  FromWorker([] { test_hooks::EnsurePump(); });
  EXPECT_FALSE(test_hooks::HasPump());
  engine->Step();
  EXPECT_TRUE(test_hooks::HasPump());
  EXPECT_NE(ombrix::GameObject::Find("VelmoraOmbrixThreadPump"), nullptr);
}

TEST_F(DispatchTest, ProducersRacingTheDrainLoseNothingAndKeepTheirOrderOnBothPaths) {
  for (bool viaContext : {true, false}) {
    SCOPED_TRACE(viaContext ? "context" : "queue and pump");
    test_hooks::SetMainContext(viaContext ? &engine->mainContext() : nullptr);
    constexpr int kProducers = 4, kEach = 500;
    // One list per producer, because order is kept within a producer while the four may interleave
    // in any way.
    std::vector<std::vector<int>> seen(kProducers);  // main thread only
    bool offMain = false;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
      producers.emplace_back([&, p] {
        for (int i = 0; i < kEach; ++i)
          VelmoraAdSdk::DispatchToMainThread([&, p, i] {
            offMain = offMain || std::this_thread::get_id() != mainThread;
            seen[p].push_back(i);
          });
      });
    // The main thread steps while producers are still dispatching, so drains and additions
    // overlap. A lost action leaves its list short of 500 and the loop never ends: a loss shows up
    // as a hang, not as a failed check.
    auto done = [&] {
      for (const auto& s : seen)
        if (s.size() != kEach) return false;
      return true;
    };
    while (!done()) engine->Step();
    for (auto& t : producers) t.join();
    EXPECT_FALSE(offMain);
    for (const auto& s : seen)
      for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[i], i);
  }
}

TEST_F(DispatchTest, AfterTheEngineIsGoneWorkerDispatchesWaitInTheQueueInsteadOfPostingToItsContext) {
  // The captured context belongs to the engine; a late report from a native thread must not touch it.
  engine.reset();
  FromWorker([] { VelmoraAdSdk::DispatchToMainThread([] {}); });
  // Adds nothing to the queue and makes no pump, so the count below is 1 from the dispatch alone.
  FromWorker([] { test_hooks::EnsurePump(); });
  EXPECT_EQ(test_hooks::PendingActionCount(), 1u);
  EXPECT_FALSE(test_hooks::HasPump());
}

TEST_F(DispatchTest, WorkerDispatchesRacingTheEngineTeardownNeverPostIntoItsDestroyedContext) {
  // Without one lock over "the engine still runs" and the post, a report can land in a freed context
  // (AddressSanitizer and ThreadSanitizer catch it).
  for (int round = 0; round < 20; ++round) {
    // Turns true once the first dispatch has returned, so the teardown can begin while the worker
    // is still partway through its 400.
    std::atomic<bool> started{false};
    std::thread worker([&] {
      for (int i = 0; i < 400; ++i) {
        VelmoraAdSdk::DispatchToMainThread([] {});
        started = true;
      }
    });
    while (!started) std::this_thread::yield();
    // Must come before the join: joining first would finish all the dispatches and leave no race
    // to test.
    engine.reset();
    worker.join();
    // Dispatches made after the teardown wait in the queue with no engine to run them. The layer
    // reset in here clears them, which the final count of 0 depends on.
    StartFreshEngine();
  }
  EXPECT_EQ(test_hooks::PendingActionCount(), 0u);
}

class DispatchBeforeStartTest : public VelmoraLayerTest {
 protected:
  bool StartsEngine() const override { return false; }
};

TEST_F(DispatchBeforeStartTest, BeforeCaptureEveryDispatchQueuesAndNoPumpWhileNotPlaying) {
  // Even the test's own thread is not the main thread yet, so the dispatch below is queued instead
  // of running inline.
  EXPECT_FALSE(VelmoraAdSdk::IsMainThread());
  bool ran = false;
  VelmoraAdSdk::DispatchToMainThread([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(test_hooks::PendingActionCount(), 1u);
  ASSERT_FALSE(ombrix::Application::isPlaying());
  test_hooks::CaptureMainThread();
  EXPECT_TRUE(VelmoraAdSdk::IsMainThread());
  EXPECT_FALSE(test_hooks::HasPump());
  EXPECT_EQ(ombrix::GameObject::Find("VelmoraOmbrixThreadPump"), nullptr);
  engine->Start("VelmoraTestScene");  // the after-load hook makes the pump once playing
  EXPECT_TRUE(test_hooks::HasPump());
  engine->Step();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace velmora
