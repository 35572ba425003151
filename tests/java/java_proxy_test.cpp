// A C++ object implementing a Java interface through a proxy: calls by method name with arguments and
// results, Object's methods answered in Java, C++ errors thrown into Java, calls from several Java
// threads, and the target released once Java has collected the proxy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "jvm_test_environment.h"
#include "ombrix/java/java_proxy.h"

namespace ombrix {
namespace {

using testing::JvmTest;

// Lets Java call a C++ object: JavaProxy::Create wraps a shared Greeter in an object that
// implements the Java interface, the tests pass that proxy to static probe methods, and the calls
// the probe makes on it arrive in Invoke, which picks the action by method name. Results travel
// back as Java objects, and a C++ exception travels back as a Java one. The optional destroyed
// counter is borrowed, so it must outlive the Greeter.
class Greeter : public IJavaProxyTarget {
 public:
  explicit Greeter(std::atomic<int>* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Greeter() override {
    if (destroyed_) destroyed_->fetch_add(1);
  }
  JavaLocalRef<jobject> Invoke(const JavaProxyCall& call) override {
    JNIEnv* env = call.env();
    if (call.method() == "greet") {
      auto text = ToJavaString(env, "你好, " + call.StringArg(0).value_or("<null>"));
      // Release moves ownership into the returned reference; otherwise the local reference would
      // be deleted when text goes out of scope.
      return JavaLocalRef<jobject>(env, text.Release());
    }
    if (call.method() == "count") {
      static const JavaClass integer = JavaClass::Find("java.lang.Integer");
      // Invoke returns an object, so the int has to be boxed as a java.lang.Integer.
      return integer.CallStatic<JavaLocalRef<jobject>>("valueOf", "(I)Ljava/lang/Integer;", pings.load());
    }
    if (call.method() == "ping") {
      // Thrown before the increment, so a refused ping is not counted.
      if (failPings) throw std::runtime_error("ping refused");
      pings.fetch_add(1);
      return {};
    }
    throw std::runtime_error("unexpected method " + call.method());
  }
  // Atomic because pingFromThreads makes Java threads call Invoke at the same time. failPings is a
  // plain bool and is set before the proxy is created.
  std::atomic<int> pings{0};
  bool failPings = false;

 private:
  std::atomic<int>* destroyed_;
};

class JavaProxyTest : public JvmTest {
 protected:
  JavaClass probe_ = JavaClass::Find("com.velmora.ombrix.probe.InteropProbe");
  JavaClass greeterInterface_ = JavaClass::Find("com.velmora.ombrix.probe.InteropProbe$Greeter");
  static constexpr const char* kGreeterArg = "(Lcom/velmora/ombrix/probe/InteropProbe$Greeter;)";
};

TEST_F(JavaProxyTest, JavaCallsReachTheCppObjectByMethodName) {
  auto greeter = std::make_shared<Greeter>();
  JavaLocalRef<jobject> proxy = JavaProxy::Create(greeterInterface_, greeter);
  EXPECT_EQ(probe_.CallStatic<std::optional<std::string>>(
                "greet", "(Lcom/velmora/ombrix/probe/InteropProbe$Greeter;Ljava/lang/String;)Ljava/lang/String;",
                proxy, "世界 \xF0\x9F\x8C\x8D"),
            "你好, 世界 \xF0\x9F\x8C\x8D");
  greeter->pings = 3;
  EXPECT_EQ(probe_.CallStatic<std::int32_t>("count", "(Lcom/velmora/ombrix/probe/InteropProbe$Greeter;)I", proxy), 3);
}

TEST_F(JavaProxyTest, ObjectMethodsAreAnsweredInJava) {
  auto greeter = std::make_shared<Greeter>();
  JavaLocalRef<jobject> proxy = JavaProxy::Create(greeterInterface_, greeter);
  // A second proxy over the same target: identity belongs to the proxy, so the two must not
  // compare as the same object.
  JavaLocalRef<jobject> other = JavaProxy::Create(greeterInterface_, greeter);
  auto text = probe_.CallStatic<std::optional<std::string>>("describe", "(Ljava/lang/Object;)Ljava/lang/String;", proxy);
  // rfind with position 0 is a prefix test; what follows the # is left unchecked.
  EXPECT_EQ(text.value_or("").rfind("NativeProxy[com.velmora.ombrix.probe.InteropProbe$Greeter#", 0), 0u) << *text;
  // The value does not matter. Had the call been forwarded to Greeter, Invoke would have thrown on
  // the unknown method name.
  probe_.CallStatic<std::int32_t>("hash", "(Ljava/lang/Object;)I", proxy);
  const char* same = "(Ljava/lang/Object;Ljava/lang/Object;)Z";
  EXPECT_TRUE(probe_.CallStatic<bool>("same", same, proxy, proxy));
  EXPECT_FALSE(probe_.CallStatic<bool>("same", same, proxy, other));
}

TEST_F(JavaProxyTest, CppErrorReachesTheJavaCallerAsRuntimeException) {
  auto greeter = std::make_shared<Greeter>();
  greeter->failPings = true;
  JavaLocalRef<jobject> proxy = JavaProxy::Create(greeterInterface_, greeter);
  EXPECT_EQ(probe_.CallStatic<std::optional<std::string>>(
                "pingFailure", "(Lcom/velmora/ombrix/probe/InteropProbe$Greeter;)Ljava/lang/String;", proxy),
            "java.lang.RuntimeException: ping refused");
}

TEST_F(JavaProxyTest, CallsFromSeveralJavaThreadsAllArrive) {
  auto greeter = std::make_shared<Greeter>();
  JavaLocalRef<jobject> proxy = JavaProxy::Create(greeterInterface_, greeter);
  const char* sig = "(Lcom/velmora/ombrix/probe/InteropProbe$Greeter;II)I";
  EXPECT_EQ(probe_.CallStatic<std::int32_t>("pingFromThreads", sig, proxy, 4, 500), 0);
  // 4 threads times 500 pings each; a lost call or a lost increment would give less than 2000.
  EXPECT_EQ(greeter->pings.load(), 2000);
}

TEST_F(JavaProxyTest, TargetIsReleasedAfterJavaCollectsTheProxy) {
  std::atomic<int> destroyed{0};
  const std::size_t before = JavaProxy::LiveCount();
  {
    // The test keeps no shared_ptr of its own, so the target's life depends on the proxy alone.
    // The inner scope then drops the local reference, which would otherwise keep the proxy
    // reachable.
    JavaLocalRef<jobject> proxy = JavaProxy::Create(greeterInterface_, std::make_shared<Greeter>(&destroyed));
    EXPECT_EQ(JavaProxy::LiveCount(), before + 1);
  }
  // Java owns the proxy now; once collected, the reaper thread frees the target.
  for (int i = 0; i < 100 && destroyed.load() == 0; ++i) {
    probe_.CallStatic<void>("collectGarbage", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(destroyed.load(), 1);
  // Not an exact match, because proxies left by earlier tests may be collected in the same loop.
  EXPECT_LE(JavaProxy::LiveCount(), before);
}

}  // namespace
}  // namespace ombrix
