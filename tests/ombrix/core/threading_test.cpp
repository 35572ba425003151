// The main-thread context, named messages (by object and by registered sink, and their queue's bound)
// and the platform's life-cycle events, fed from several threads.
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

// Checks how work from other threads reaches the main one: posted functions, messages sent by
// name, and life-cycle events. The sending call only queues; the work is done inside
// engine.Step(), on the thread that calls it. Tests with a sender thread therefore join it, step,
// and then look at the results, except the first, which steps while its threads are still posting.
// Each test gets a fresh engine and a memory sink, where failures while the queues are worked off
// appear as log messages.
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
  // Needs no lock, because the posted functions and the loop below both touch it on the main
  // thread only.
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
  // Steps while the threads are still posting, so adding and draining overlap. The loop ends only
  // when all 4 * 2000 items have arrived; a lost one would keep it running.
  while (true) {
    engine.Step();
    bool done = true;
    for (int t = 0; t < kThreads; ++t) done = done && seen[t].size() == kItems;
    if (done) break;
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(offMain);
  // Order is promised only within one sending thread, so each thread's items are compared on their
  // own and no order between threads is expected.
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
  // The exception stops at the item that threw it: it is logged at Exception level, and Step()
  // goes on to the third item without throwing.
  EXPECT_THAT(sink->Messages(LogLevel::Exception), ElementsAre(HasSubstr("item failed")));
}

TEST_F(ThreadingTest, WorkPostedDuringTheDrainWaitsForTheNextFrame) {
  std::vector<std::int64_t> frames;
  engine.mainContext().Post([&] {
    frames.push_back(Time::frameCount());
    // Posted while the queue is being drained, so it runs in frame 2 and not in frame 1. If the
    // drain also took new items, work that posts itself again would never let the frame end.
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
    // The handler is registered under a name and notes the thread it runs on, so a test can tell
    // delivery on the main thread from a direct call on the sender's.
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
  // Both messages are queued by now, since the sender has been joined, but nothing is delivered
  // before a Step().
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
  // Stepping before the object is active again makes sure that both messages are handled while no
  // active object carries their name. The third message then finds the object but not the method,
  // which has its own warning.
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

// A receiver registered by name takes its messages without any scene object, on the main thread; a scene
// object of the same name is not consulted; another method warns; removing the sink restores the search.
TEST_F(ThreadingTest, MessageSinkTakesItsNameWithoutSceneSearchUntilRemoved) {
  std::vector<std::string> sunk;
  std::thread::id sinkThread;
  Engine::RegisterMessageSink("Sinked", "OnNativeEvent", [&](const std::string& payload) {
    sunk.push_back(payload);
    sinkThread = std::this_thread::get_id();
  });
  std::thread sender([] {
    Engine::SendMessage("Sinked", "OnNativeEvent", "one");
    Engine::SendMessage("Sinked", "Other", "lost");
    Engine::SendMessage("Sinked", "OnNativeEvent", "two");
  });
  sender.join();
  // Created before the step, so a sink and a scene object share the name when the queue is worked
  // off. The sink takes everything sent to that name: even the method it does not know gives a
  // warning and is not tried on the object.
  auto* receiver = GameObject::Create("Sinked")->AddComponent<Receiver>();
  engine.Step();
  EXPECT_THAT(sunk, ElementsAre("one", "two"));
  EXPECT_EQ(sinkThread, std::this_thread::get_id());
  EXPECT_TRUE(receiver->got.empty());
  EXPECT_THAT(sink->Messages(LogLevel::Warning), ElementsAre("SendMessage Other has no receiver on 'Sinked'"));

  // A null handler removes the sink. The next message then goes to the scene object, which has
  // been there all along.
  Engine::RegisterMessageSink("Sinked", "OnNativeEvent", nullptr);
  Engine::SendMessage("Sinked", "OnNativeEvent", "three");
  engine.Step();
  EXPECT_THAT(sunk, ElementsAre("one", "two"));
  EXPECT_THAT(receiver->got, ElementsAre("three"));
}

// The main-thread message queue holds at most its capacity: under it nothing is lost and order holds;
// beyond it the newest are dropped, with one warning per burst however many went.
TEST_F(ThreadingTest, MessageQueueBoundKeepsOldestAndLogsOncePerBurst) {
  // With room for 8, sending 9 drops the last one and sending 1000 drops 992. A capacity of 0
  // drops everything, and the warning still gives the count.
  struct Case {
    std::size_t capacity;
    int sent;
    int delivered;
    const char* warning;  // empty: none
  } cases[] = {
      {8, 5, 5, ""},
      {8, 8, 8, ""},
      {8, 9, 8, "SendMessage: the main-thread queue was full (8), dropped the 1 newest messages"},
      {8, 1000, 8, "SendMessage: the main-thread queue was full (8), dropped the 992 newest messages"},
      {0, 3, 0, "SendMessage: the main-thread queue was full (0), dropped the 3 newest messages"},
  };
  std::vector<std::string> sunk;
  Engine::RegisterMessageSink("Bounded", "OnNativeEvent", [&](const std::string& payload) { sunk.push_back(payload); });
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.capacity << " / " << c.sent);
    engine.setMessageCapacity(c.capacity);
    for (int burst = 0; burst < 2; ++burst) {  // the second burst shows the queue recovered and logs anew
      sunk.clear();
      sink->Clear();
      std::thread sender([&] {
        for (int i = 0; i < c.sent; ++i) Engine::SendMessage("Bounded", "OnNativeEvent", std::to_string(i));
      });
      // Joining before the step means nothing is drained during the burst, so the number dropped
      // is exact and does not depend on timing.
      sender.join();
      engine.Step();
      std::vector<std::string> expected;
      // Payloads count up from 0, so expecting 0 to delivered - 1 shows that the oldest were kept
      // and still arrive in order.
      for (int i = 0; i < c.delivered; ++i) expected.push_back(std::to_string(i));
      EXPECT_EQ(sunk, expected);
      if (*c.warning) EXPECT_THAT(sink->Messages(LogLevel::Warning), ElementsAre(c.warning));
      else EXPECT_THAT(sink->Messages(LogLevel::Warning), ::testing::IsEmpty());
    }
  }
  // The handler refers to a local of this test, and sinks are registered through a static call, so
  // it is removed before the local goes away.
  Engine::RegisterMessageSink("Bounded", "OnNativeEvent", nullptr);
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
  // Pause, Resume, Pause must be applied in that order to end in the background. Had the Resume
  // come last, the app would be in the foreground here.
  EXPECT_TRUE(Application::isInBackground());
  // The back key arrives as a press of Escape that lasts one frame. It is logged but does not ask
  // the application to quit; the Destroy event further down does.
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
