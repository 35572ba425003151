// Native threads and the JVM: attach for a scope or until the thread ends, Java calls from them, and
// Java's named messages arriving from Java threads (to a test handler, or through the engine).
#include <gtest/gtest.h>

#include <thread>

#include "jvm_test_environment.h"
#include "ombrix/core/component.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/java/java_class.h"
#include "ombrix/java/java_engine_messages.h"

namespace ombrix {
namespace {

using testing::JvmTest;

// Covers the two directions between native threads and the JVM. C++ threads call Java either
// inside a JavaThreadAttachment or with no explicit attachment, and must be detached afterwards.
// Messages sent from a Java thread go to the handler a test installs or, without one, wait for the
// engine's next step on the main thread.
class JavaThreadTest : public JvmTest {
 protected:
  void TearDown() override {
    // The handler captures a test's local variables by reference, so it must not stay installed
    // for later tests.
    JavaEngineMessages::SetHandler(nullptr);
    JvmTest::TearDown();
  }
  JavaClass probe_ = JavaClass::Find("com.velmora.ombrix.probe.InteropProbe");
};

TEST_F(JavaThreadTest, ScopedAttachmentDetachesAtScopeEnd) {
  // Both flags start at the opposite of what is expected, so the checks fail if the worker never
  // sets them.
  bool inside = false;
  bool after = true;
  std::thread worker([&] {
    {
      JavaThreadAttachment attachment;
      inside = JavaVirtualMachine::IsCurrentThreadAttached();
    }
    after = JavaVirtualMachine::IsCurrentThreadAttached();
  });
  worker.join();
  EXPECT_TRUE(inside);
  EXPECT_FALSE(after);
}

TEST_F(JavaThreadTest, NativeThreadsCallJavaAndAreDetachedWhenTheyEnd) {
  JavaClass thread = JavaClass::Find("java.lang.Thread");
  auto liveThreads = [&] {
    // The map has one entry per live Java thread, so its size is the thread count.
    JavaLocalRef<jobject> all = thread.CallStatic<JavaLocalRef<jobject>>("getAllStackTraces", "()Ljava/util/Map;");
    JavaClass map = JavaClass::Find("java.util.Map");
    return CallJavaMethod<std::int32_t>(all.get(), map.Method("size", "()I"));
  };
  const std::int32_t before = liveThreads();
  std::vector<std::thread> workers;
  std::atomic<int> sum{0};
  for (int i = 0; i < 4; ++i) {
    // No attachment object here: the call itself has to attach the worker, and the thread's end
    // has to detach it.
    workers.emplace_back([&, i] { sum += probe_.CallStatic<std::int32_t>("add", "(II)I", i, 10); });
  }
  for (auto& worker : workers) worker.join();
  // 10 + 11 + 12 + 13 = 46.
  EXPECT_EQ(sum.load(), 46);
  // Counted after the joins; a worker still attached would show up as an extra live thread.
  EXPECT_EQ(liveThreads(), before);
}

TEST_F(JavaThreadTest, SendMessageFromAJavaThreadReachesTheHandler) {
  std::vector<std::string> received;
  std::mutex mutex;
  JavaEngineMessages::SetHandler([&](std::string object, std::string method, std::string payload) {
    std::lock_guard lock(mutex);
    received.push_back(object + "|" + method + "|" + payload);
  });
  probe_.CallStatic<void>("sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                          "VelmoraAdEventReceiver", "OnNativeEvent", R"({"eventName":"奖励 🎁"})");
  // Read without the lock, which relies on the message having been handled by the time
  // sendFromThread returns.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], R"(VelmoraAdEventReceiver|OnNativeEvent|{"eventName":"奖励 🎁"})");
}

// Records each payload and whether it was delivered on the thread that constructed the component,
// which is the test's own thread.
class Receiver : public Component {
 public:
  void Awake() override {
    RegisterMessage("OnNativeEvent", [this](const std::string& payload) {
      payloads.push_back(payload);
      onMainThread = std::this_thread::get_id() == mainThread;
    });
  }
  std::vector<std::string> payloads;
  bool onMainThread = false;
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(JavaThreadTest, ByDefaultMessagesGoThroughTheEngineToTheMainThread) {
  Engine engine;
  // The object's name and the name registered in Awake must match the first two arguments of
  // sendFromThread, or the message finds no receiver.
  Receiver* receiver = GameObject::Create("VelmoraAdEventReceiver")->AddComponent<Receiver>();
  probe_.CallStatic<void>("sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                          "VelmoraAdEventReceiver", "OnNativeEvent", "payload-1");
  EXPECT_TRUE(receiver->payloads.empty());  // not delivered on the Java thread
  engine.Step();
  ASSERT_EQ(receiver->payloads.size(), 1u);
  EXPECT_EQ(receiver->payloads[0], "payload-1");
  EXPECT_TRUE(receiver->onMainThread);
}

}  // namespace
}  // namespace ombrix
