// JNI calls of SimulatedAdControl, a program's start-up of the library in the process's VM and its
// per-frame clock follower.
#include "simulated_ads/simulated_ad_library.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "simulated_ads/simulated_ad_overlay.h"
#include "simulated_ads/simulated_ad_texts.h"
#include "simulated_ads/simulated_store_page.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/time.h"
#include "ombrix/java/java_class.h"

namespace velmora::simulated {

using namespace ombrix;  // built on the engine: its names read unqualified here
namespace {

// The library's host words (HostWords.java), read and written in place every frame without a call into
// the JVM. Volatile longs on the Java side, so atomic here. The class, held for the process, keeps the
// buffer alive.
enum class HostWord { AheadMillis, DueInMillis, ScreenRevision };
std::atomic_ref<std::int64_t> Word(HostWord word) {
  static std::int64_t* const words = [] {
    static const JavaClass hostWords = JavaClass::Find("com.velmora.ombrix.sim.HostWords");
    const auto buffer = hostWords.CallStatic<JavaLocalRef<jobject>>("buffer", "()Ljava/nio/ByteBuffer;");
    void* address = JavaVirtualMachine::Env()->GetDirectBufferAddress(buffer.get());
    if (!address) throw JavaInteropError("the simulated library's host words are not a direct buffer");
    return static_cast<std::int64_t*>(address);
  }();
  return std::atomic_ref<std::int64_t>(words[static_cast<int>(word)]);
}

// The control class; looking it up first makes this library the one the app's bridge class calls.
const JavaClass& Control() {
  static const JavaClass control = [] {
    JavaClass found = JavaClass::Find("com.velmora.ombrix.sim.SimulatedAdControl");
    found.CallStatic<void>("install", "()V");
    return found;
  }();
  return control;
}

JavaLocalRef<jstring> MaybeString(const std::optional<std::string>& text) {
  if (!text) return {};
  return ToJavaString(JavaVirtualMachine::Env(), *text);
}

std::optional<std::string> TextOf(const char* method) {
  return Control().CallStatic<std::optional<std::string>>(method, "()Ljava/lang/String;");
}

// What InstallAtStartup keeps for ConfigureAtStartup, which runs it once.
struct StartupConfiguration {
  std::mutex mutex;
  std::function<void()> configure;
  bool done = false;
};
StartupConfiguration& Startup() {
  static StartupConfiguration startup;
  return startup;
}

}  // namespace

bool SimulatedAdLibrary::Start(Engine* engine, std::string* error) {
  if (!JavaVirtualMachine::WaitUntilAvailable(JavaVirtualMachine::kInstallWait, error)) return false;
  try {
    Control();
    if (engine) FollowEngineClock(*engine);
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    return false;
  }
  return true;
}

void SimulatedAdLibrary::ConfigureAtStartup() {
  StartupConfiguration& startup = Startup();
  std::lock_guard lock(startup.mutex);
  if (startup.done) return;
  startup.done = true;
  try {
    UseManualClock(true);
    SetAdDurationMillis(kDesktopAdDurationMillis);
    SetCloseAtEnd(false);
    if (startup.configure) startup.configure();
  } catch (const std::exception& failure) {
    Log::Error(std::string("Simulated advertising library not configured: ") + failure.what());
  }
}

void SimulatedAdLibrary::InstallAtStartup(std::function<void()> configure) {
  AddSimulatedAdTexts();  // its adverts' words, whatever the program's resources hold
  {
    std::lock_guard lock(Startup().mutex);
    Startup().configure = std::move(configure);
  }
  StartupHooks::Register(StartupPhase::BeforeSceneLoad, "ombrix.simulated_ads", [] {
    // A VM still starting configures the library itself before anyone else may use it.
    if (JavaVirtualMachine::IsAvailable()) {
      ConfigureAtStartup();
    } else if (std::string error; !JavaVirtualMachine::IsInstallExpected() &&
                                  !JavaVirtualMachine::WaitUntilAvailable({}, &error)) {
      Log::Error("Simulated advertising library not started: " + error);
    }
    if (Engine* engine = Engine::Current()) FollowEngineClock(*engine);
    SimulatedAdOverlay::Create();
    SimulatedStorePage::Create();
  });
}

int SimulatedAdLibrary::FollowEngineClock(Engine& engine) {
  if (JavaVirtualMachine::IsAvailable()) UseManualClock(true);  // else the JVM's set-up switches it
  // Whole milliseconds per frame; the remainder carries over so the clocks never drift apart. They
  // gather in the library's "ahead" time, which its clock already counts, and are handed over (running
  // what fell due) only once queued work is due: the same outcome as advancing every frame, without a
  // call into Java each frame.
  auto carried = std::make_shared<double>(0.0);
  return engine.AddStage(LoopStage::Input, [carried] {
    if (!JavaVirtualMachine::IsAvailable()) return;
    *carried += static_cast<double>(Time::unscaledDeltaTime()) * 1000.0;
    const double whole = std::floor(*carried + 1e-9);
    *carried -= whole;
    // One atomic add: the Java side writes the word too (a clock that is advanced or switched).
    const auto step = static_cast<std::int64_t>(whole);
    const std::int64_t ahead = Word(HostWord::AheadMillis).fetch_add(step) + step;
    if (ahead >= Word(HostWord::DueInMillis).load()) AdvanceClock(0);
  });
}

void SimulatedAdLibrary::Reset() { Control().CallStatic<void>("reset", "()V"); }
void SimulatedAdLibrary::UseManualClock(bool manual) { Control().CallStatic<void>("useManualClock", "(Z)V", manual); }
void SimulatedAdLibrary::AdvanceClock(std::int64_t millis) { Control().CallStatic<void>("advanceClock", "(J)V", millis); }
void SimulatedAdLibrary::SetLoadLatencyMillis(std::int64_t millis) {
  Control().CallStatic<void>("setLoadLatencyMillis", "(J)V", millis);
}
void SimulatedAdLibrary::SetAdDurationMillis(std::int64_t millis) {
  Control().CallStatic<void>("setAdDurationMillis", "(J)V", millis);
}
void SimulatedAdLibrary::SetRewardVerified(bool verified) {
  Control().CallStatic<void>("setRewardVerified", "(Z)V", verified);
}
void SimulatedAdLibrary::SetClickOnShow(bool click) { Control().CallStatic<void>("setClickOnShow", "(Z)V", click); }
void SimulatedAdLibrary::SetSkipOnShow(bool skip) { Control().CallStatic<void>("setSkipOnShow", "(Z)V", skip); }
void SimulatedAdLibrary::SetCloseAtEnd(bool close) { Control().CallStatic<void>("setCloseAtEnd", "(Z)V", close); }
void SimulatedAdLibrary::SetCloseBeforeReward(bool first) {
  Control().CallStatic<void>("setCloseBeforeReward", "(Z)V", first);
}
void SimulatedAdLibrary::SetReportClose(bool report) { Control().CallStatic<void>("setReportClose", "(Z)V", report); }
void SimulatedAdLibrary::SetInterstitialCloseDelayMillis(std::int64_t millis) {
  Control().CallStatic<void>("setInterstitialCloseDelayMillis", "(J)V", millis);
}
void SimulatedAdLibrary::SetInvalidAfterMillis(std::int64_t millis) {
  Control().CallStatic<void>("setInvalidAfterMillis", "(J)V", millis);
}
void SimulatedAdLibrary::SetRewardAfterCloseMillis(std::int64_t millis) {
  Control().CallStatic<void>("setRewardAfterCloseMillis", "(J)V", millis);
}
bool SimulatedAdLibrary::PressClose(const std::string& handleId) {
  return Control().CallStatic<bool>("pressClose", "(Ljava/lang/String;)Z", handleId);
}
bool SimulatedAdLibrary::PressAdvert(const std::string& handleId) {
  return Control().CallStatic<bool>("pressAdvert", "(Ljava/lang/String;)Z", handleId);
}
bool SimulatedAdLibrary::CloseStorePage() { return Control().CallStatic<bool>("closeStorePage", "()Z"); }
void SimulatedAdLibrary::SetPaused(bool paused) { Control().CallStatic<void>("setPaused", "(Z)V", paused); }
std::string SimulatedAdLibrary::ScreenState() { return TextOf("screenState").value_or("{}"); }
std::int64_t SimulatedAdLibrary::ScreenRevision() { return Word(HostWord::ScreenRevision).load(); }
void SimulatedAdLibrary::SetSdkVersion(const std::optional<std::string>& version) {
  Control().CallStatic<void>("setSdkVersion", "(Ljava/lang/String;)V", MaybeString(version));
}
void SimulatedAdLibrary::SetSlotFill(std::int64_t spaceId) { Control().CallStatic<void>("setSlotFill", "(J)V", spaceId); }
void SimulatedAdLibrary::SetSlotNoFill(std::int64_t spaceId) {
  Control().CallStatic<void>("setSlotNoFill", "(J)V", spaceId);
}
void SimulatedAdLibrary::SetSlotFailure(std::int64_t spaceId, const std::optional<std::string>& code,
                                        const std::optional<std::string>& message) {
  Control().CallStatic<void>("setSlotFailure", "(JLjava/lang/String;Ljava/lang/String;)V", spaceId, MaybeString(code),
                             MaybeString(message));
}
void SimulatedAdLibrary::SetDefaultSlotFill() { Control().CallStatic<void>("setDefaultSlotFill", "()V"); }
void SimulatedAdLibrary::SetDefaultSlotNoFill() { Control().CallStatic<void>("setDefaultSlotNoFill", "()V"); }
void SimulatedAdLibrary::SetDefaultSlotFailure(const std::optional<std::string>& code,
                                               const std::optional<std::string>& message) {
  Control().CallStatic<void>("setDefaultSlotFailure", "(Ljava/lang/String;Ljava/lang/String;)V", MaybeString(code),
                             MaybeString(message));
}
void SimulatedAdLibrary::AnswerNextLoadWith(const std::optional<std::string>& handleId) {
  Control().CallStatic<void>("answerNextLoadWith", "(Ljava/lang/String;)V", MaybeString(handleId));
}
void SimulatedAdLibrary::InjectException(const std::optional<std::string>& method, const std::string& message) {
  Control().CallStatic<void>("injectException", "(Ljava/lang/String;Ljava/lang/String;)V", MaybeString(method), message);
}
void SimulatedAdLibrary::EmitEvent(const std::string& handleId, const std::string& adType, const std::string& eventName) {
  Control().CallStatic<void>("emitEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", handleId, adType,
                             eventName);
}
int SimulatedAdLibrary::CallCount(const std::string& method) {
  return Control().CallStatic<std::int32_t>("callCount", "(Ljava/lang/String;)I", method);
}
int SimulatedAdLibrary::EventCount(const std::string& eventName) {
  return Control().CallStatic<std::int32_t>("eventCount", "(Ljava/lang/String;)I", eventName);
}
std::int64_t SimulatedAdLibrary::NowMillis() { return Control().CallStatic<std::int64_t>("nowMillis", "()J"); }
int SimulatedAdLibrary::LiveAdCount() { return Control().CallStatic<std::int32_t>("liveAdCount", "()I"); }
std::optional<std::string> SimulatedAdLibrary::LastInitArguments() { return TextOf("lastInitArguments"); }
std::optional<std::string> SimulatedAdLibrary::LastLoadPayload() { return TextOf("lastLoadPayload"); }
std::optional<std::string> SimulatedAdLibrary::LastLoadHandle() { return TextOf("lastLoadHandle"); }
std::optional<std::string> SimulatedAdLibrary::LastShowOptions() { return TextOf("lastShowOptions"); }

}  // namespace velmora::simulated
