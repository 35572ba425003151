// The engine environment and the SimulatedAdControl wrappers of the Android bridge tests.
#include "velmora_android_test_support.h"

#include "ombrix/core/scene_manager.h"

namespace velmora::testing {
namespace {

using ombrix::JavaClass;

const JavaClass& Control() {
  static const JavaClass control = JavaClass::Find("com.velmora.ombrix.sim.SimulatedAdControl");
  return control;
}


// A Java string argument that may be null.
ombrix::JavaLocalRef<jstring> MaybeString(const std::optional<std::string>& text) {
  if (!text) return {};
  return ombrix::ToJavaString(ombrix::JavaVirtualMachine::Env(), *text);
}

}  // namespace

ombrix::Engine& TestEngine() {
  static ombrix::Engine* engine = [] {
    ombrix::SceneManager::Register("AndroidBridgeTest", [] {});
    auto* made = new ombrix::Engine();
    made->Start("AndroidBridgeTest");
    return made;
  }();
  return *engine;
}

void SimControl::Reset() { Control().CallStatic<void>("reset", "()V"); }
void SimControl::UseManualClock(bool manual) { Control().CallStatic<void>("useManualClock", "(Z)V", manual); }
void SimControl::AdvanceClock(std::int64_t millis) { Control().CallStatic<void>("advanceClock", "(J)V", millis); }
void SimControl::SetLoadLatencyMillis(std::int64_t millis) {
  Control().CallStatic<void>("setLoadLatencyMillis", "(J)V", millis);
}
void SimControl::SetAdDurationMillis(std::int64_t millis) {
  Control().CallStatic<void>("setAdDurationMillis", "(J)V", millis);
}
void SimControl::SetRewardVerified(bool verified) { Control().CallStatic<void>("setRewardVerified", "(Z)V", verified); }
void SimControl::SetClickOnShow(bool click) { Control().CallStatic<void>("setClickOnShow", "(Z)V", click); }
void SimControl::SetSkipOnShow(bool skip) { Control().CallStatic<void>("setSkipOnShow", "(Z)V", skip); }
void SimControl::SetSdkVersion(const std::optional<std::string>& version) {
  Control().CallStatic<void>("setSdkVersion", "(Ljava/lang/String;)V", MaybeString(version));
}
void SimControl::SetSlotNoFill(std::int64_t spaceId) { Control().CallStatic<void>("setSlotNoFill", "(J)V", spaceId); }
void SimControl::SetSlotFailure(std::int64_t spaceId, const std::optional<std::string>& code,
                                const std::optional<std::string>& message) {
  Control().CallStatic<void>("setSlotFailure", "(JLjava/lang/String;Ljava/lang/String;)V", spaceId, MaybeString(code),
                             MaybeString(message));
}
void SimControl::AnswerNextLoadWith(const std::optional<std::string>& handleId) {
  Control().CallStatic<void>("answerNextLoadWith", "(Ljava/lang/String;)V", MaybeString(handleId));
}
void SimControl::InjectException(const std::optional<std::string>& method, const std::string& message) {
  Control().CallStatic<void>("injectException", "(Ljava/lang/String;Ljava/lang/String;)V", MaybeString(method), message);
}
int SimControl::CallCount(const std::string& method) {
  return Control().CallStatic<std::int32_t>("callCount", "(Ljava/lang/String;)I", method);
}
int SimControl::EventCount(const std::string& eventName) {
  return Control().CallStatic<std::int32_t>("eventCount", "(Ljava/lang/String;)I", eventName);
}
int SimControl::LiveAdCount() { return Control().CallStatic<std::int32_t>("liveAdCount", "()I"); }
std::optional<std::string> SimControl::LastInitArguments() {
  return Control().CallStatic<std::optional<std::string>>("lastInitArguments", "()Ljava/lang/String;");
}
std::optional<std::string> SimControl::LastLoadPayload() {
  return Control().CallStatic<std::optional<std::string>>("lastLoadPayload", "()Ljava/lang/String;");
}
std::optional<std::string> SimControl::LastLoadHandle() {
  return Control().CallStatic<std::optional<std::string>>("lastLoadHandle", "()Ljava/lang/String;");
}
std::optional<std::string> SimControl::LastShowOptions() {
  return Control().CallStatic<std::optional<std::string>>("lastShowOptions", "()Ljava/lang/String;");
}

void AndroidTest::SetUp() {
  JvmTest::SetUp();
  TestEngine();
  SimControl::Reset();
  SimControl::UseManualClock(true);
  ombrix::Log::AddSink(log_);
}

void AndroidTest::TearDown() {
  ombrix::Log::RemoveSink(log_);
  SimControl::UseManualClock(false);
  JvmTest::TearDown();
}

void AndroidTest::Settle(std::int64_t millis, int frames) {
  SimControl::AdvanceClock(millis);
  for (int i = 0; i < frames; ++i) TestEngine().Step();
}

}  // namespace velmora::testing
