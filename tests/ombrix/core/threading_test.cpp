// The main-thread context, named messages and the platform's life-cycle events, fed from several threads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "ombrix/core/app_lifecycle.h"
#include "ombrix/core/application.h"
#include "ombrix/core/keyboard.h"
#include "recorder.h"

namespace ombrix::testing {
namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ThreadingTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::AddSink(sink); }
  void TearDown() override { Log::RemoveSink(sink); }
  Engine engine;
  std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
};

TEST_F(ThreadingTest, WorkFromManyThreadsRunsOnMainInPerThreadOrderNothingLost) {
  constexpr int kThreads = 4, kItems = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::map<int, std::vector<int>> seen;  // main thread only
  bool offMain = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kItems; ++i)
        engine.mainContext().Post([&, t, i] {
          offMain = offMain || std::this_thread::get_id() != mainThread;
          seen[t].push_back(i);
        });
    });
  while (true) {
    engine.Step();
    bool done = true;
    for (int t = 0; t < kThreads; ++t) done = done && seen[t].size() == kItems;
    if (done) break;
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(offMain);
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
}

TEST_F(ThreadingTest, FailingItemIsLoggedAndTheNextRuns) {
  std::vector<int> ran;
  SynchronizationContext::Current()->Post([&] { ran.push_back(1); });
  SynchronizationContext::Current()->Post([] { throw std::runtime_error("item failed"); });
  SynchronizationContext::Current()->Post([&] { ran.push_back(3); });
  engine.Step();
  EXPECT_THAT(ran, ElementsAre(1, 3));
  EXPECT_THAT(sink->Messages(LogLevel::Exception), ElementsAre(HasSubstr("item failed")));
}

TEST_F(ThreadingTest, WorkPostedDuringTheDrainWaitsForTheNextFrame) {
  std::vector<std::int64_t> frames;
  engine.mainContext().Post([&] {
    frames.push_back(Time::frameCount());
    engine.mainContext().Post([&] { frames.push_back(Time::frameCount()); });
  });
  engine.Step();
  engine.Step();
  EXPECT_THAT(frames, ElementsAre(1, 2));
}

class Receiver : public Component {
 public:
  std::vector<std::string> got;
  std::thread::id thread;
  void Awake() override {
    RegisterMessage("OnNativeEvent", [this](const std::string& payload) {
      got.push_back(payload);
      thread = std::this_thread::get_id();
    });
  }
};

TEST_F(ThreadingTest, NamedMessageFromAnotherThreadArrivesOnMainNextFrame) {
  auto* receiver = GameObject::Create("Receiver")->AddComponent<Receiver>();
  std::thread sender([] {
    Engine::SendMessage("Receiver", "OnNativeEvent", "{\"event\":\"show\"}");
    Engine::SendMessage("Receiver", "OnNativeEvent", "second");
  });
  sender.join();
  EXPECT_TRUE(receiver->got.empty());
  engine.Step();
  EXPECT_THAT(receiver->got, ElementsAre("{\"event\":\"show\"}", "second"));
  EXPECT_EQ(receiver->thread, std::this_thread::get_id());
}

TEST_F(ThreadingTest, NamedMessageToMissingOrInactiveObjectOrMethodWarns) {
  auto* object = GameObject::Create("Receiver");
  auto* receiver = object->AddComponent<Receiver>();
  object->SetActive(false);
  Engine::SendMessage("Receiver", "OnNativeEvent", "lost");
  Engine::SendMessage("Nobody", "OnNativeEvent", "lost");
  engine.Step();
  object->SetActive(true);
  Engine::SendMessage("Receiver", "Other", "lost");
  engine.Step();
  EXPECT_TRUE(receiver->got.empty());
  EXPECT_THAT(sink->Messages(LogLevel::Warning),
              ElementsAre("SendMessage: no active object named 'Receiver' for OnNativeEvent",
                          "SendMessage: no active object named 'Nobody' for OnNativeEvent",
                          "SendMessage Other has no receiver on 'Receiver'"));
}

// A phone's activity forwards from its own thread; a game loop without a host still sees each event at
// the start of the next frame, in the order posted.
TEST_F(ThreadingTest, LifeCycleEventsFromAnotherThreadApplyAtTheNextFrameInOrder) {
  std::thread activity([] {
    PostAppLifecycleEvent(AppLifecycleEvent::Pause);
    PostAppLifecycleEvent(AppLifecycleEvent::Resume);
    PostAppLifecycleEvent(AppLifecycleEvent::Pause);
    PostAppLifecycleEvent(AppLifecycleEvent::Back);
  });
  activity.join();
  EXPECT_FALSE(Application::isInBackground());
  engine.Step();
  EXPECT_TRUE(Application::isInBackground());
  EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::Escape));
  EXPECT_THAT(sink->Messages(), ::testing::Contains(HasSubstr("Application: the back key")));
  EXPECT_FALSE(Application::isQuitRequested());
  PostAppLifecycleEvent(AppLifecycleEvent::Resume);
  PostAppLifecycleEvent(AppLifecycleEvent::Destroy);
  engine.Step();
  EXPECT_FALSE(Application::isInBackground());
  EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Application::isQuitRequested());
}

}  // namespace
}  // namespace ombrix::testing
