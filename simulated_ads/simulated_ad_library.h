// The desktop side of the simulated advertising library (Java, com.velmora.ombrix.sim): its control API
// from C++, and the start-up a host runs so that the Android bridge works without a device. Relies on
// ombrix/java (the process's VM, made elsewhere: simulated_ad_desktop_jvm.h on the desktop, JNI_OnLoad
// in a Java-first process) and the engine's frame clock.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "velmora/velmora_export.h"

namespace ombrix {
class Engine;
}  // namespace ombrix

namespace velmora::simulated {

/// Static wrappers of com.velmora.ombrix.sim.SimulatedAdControl. Any thread; need a VM (see
/// InstallAtStartup), waiting for one that is still starting.
/// A Java failure surfaces as JavaException.
class VELMORA_API SimulatedAdLibrary {
 public:
  SimulatedAdLibrary() = delete;

  /// Makes this library the one the bridge class calls and, when `engine` is given, makes its clock
  /// follow the engine's (FollowEngineClock). Needs the process's VM: one installed (JNI_OnLoad, a
  /// desktop JVM) or being started, which it waits for; creating one is SimulatedAdDesktopJvm's. False
  /// with `error` set when there is none. Call on the main thread before the advertising layer's first use.
  static bool Start(ombrix::Engine* engine, std::string* error = nullptr);
  /// The jar of the library's Java half, found at run time as ombrix::FindDesktopJar finds jars.
  static constexpr const char* kJarName = "velmora-simulated-ads.jar";
  /// Advert length in the desktop program.
  static constexpr std::int64_t kDesktopAdDurationMillis = 5000;

  /// For programs whose VM is installed (a Java-first start: JNI_OnLoad) or being started
  /// (SimulatedAdDesktopJvm::StartInBackground): keeps `configure` for ConfigureAtStartup, and registers
  /// a start-up hook that, before the first scene loads, configures the library when the VM is there
  /// already (else the VM's start-up does), makes its clock follow the engine's (FollowEngineClock) and
  /// creates the SimulatedAdOverlay that draws the adverts and the SimulatedStorePage a click opens. When
  /// there is no VM at all the log says so and the advertising layer reports every Java call as failed.
  /// Call once in main(), before the engine starts.
  static void InstallAtStartup(std::function<void()> configure = {});
  /// Once per process, on a thread with the VM: adverts as a player meets them on a phone (about
  /// kDesktopAdDurationMillis long, closed by the player, on a manual clock), then the `configure` given
  /// to InstallAtStartup. A Java failure is logged. A VM's start-up runs it before anyone else uses the VM.
  static void ConfigureAtStartup();
  /// Switches the library to a manual clock that the engine advances by its unscaled frame time (an advert
  /// plays on while it pauses the game) once per frame
  /// (in the input stage, before behaviours update), so a headless run with a fixed step is
  /// deterministic; frames before the JVM is available pass it by. Answers the engine's stage id (for
  /// Engine::RemoveStage).
  static int FollowEngineClock(ombrix::Engine& engine);

  /// Back to defaults (every slot fills, 30 ms latency, 1500 ms adverts closing at their end, a 2 s
  /// interstitial close delay, rewards verified).
  static void Reset();
  static void UseManualClock(bool manual);
  /// Manual clock: moves it on and returns once every outcome and event due by then has been sent.
  static void AdvanceClock(std::int64_t millis);
  static void SetLoadLatencyMillis(std::int64_t millis);
  static void SetAdDurationMillis(std::int64_t millis);
  static void SetRewardVerified(bool verified);
  static void SetClickOnShow(bool click);
  static void SetSkipOnShow(bool skip);
  /// True (the default after Reset): adverts close themselves at their end. False: the player closes a
  /// reward video or an interstitial, as on a phone; a splash still closes itself, a banner stays until
  /// destroyed.
  static void SetCloseAtEnd(bool close);
  /// True: a watched reward video sends its close first and its reward right after it, when it closes
  /// (default false: the reward at the video's end, then the close).
  static void SetCloseBeforeReward(bool first);
  /// False: a closed advert leaves the screen but its close event is never sent (default true).
  static void SetReportClose(bool report);
  /// How long an interstitial shows before its close control is offered.
  static void SetInterstitialCloseDelayMillis(std::int64_t millis);
  /// A shown advert stays valid (IsAdValid) this long into its show, time in the background not counted,
  /// then reports itself invalid while it still plays (default 0: invalid once shown).
  static void SetInvalidAfterMillis(std::int64_t millis);
  /// With SetCloseBeforeReward(true): the held reward comes this long after the close, as a reward
  /// verified on a server does (default 0: right after it).
  static void SetRewardAfterCloseMillis(std::int64_t millis);
  /// The player's presses on what is drawn: the full-screen advert's close control (false when that
  /// advert is not on screen or its close is not offered yet), and a tap on a shown advert ("click").
  static bool PressClose(const std::string& handleId);
  static bool PressAdvert(const std::string& handleId);
  /// A click (PressAdvert) opens the advertised game's store page over everything (ScreenState's
  /// "storePage"); the player comes back from it with this (false when none is open).
  static bool CloseStorePage();
  /// The app goes to the background (true) or comes back: the full-screen adverts on screen (and any
  /// shown meanwhile) stop their countdown and events, as a phone pauses an advert's video, and go on.
  static void SetPaused(bool paused);
  /// What is on screen as JSON: {"fullScreen": {handle, kind, slot, durationMillis, elapsedMillis,
  /// rewarded, rewardVerified (whether its reward is or will be verified), closable, and a reward video's
  /// rewardName and rewardAmount} when one shows, "banners": [{handle, slot, width, height, baseline, offset}],
  /// and "storePage": the handle of the advert whose store page is open}.
  static std::string ScreenState();
  // Moves on whenever ScreenState changes other than by the clock; cheap enough for every frame.
  static std::int64_t ScreenRevision();
  /// The version text the library reports; nullopt makes it report none.
  static void SetSdkVersion(const std::optional<std::string>& version);
  static void SetSlotFill(std::int64_t spaceId);
  static void SetSlotNoFill(std::int64_t spaceId);
  /// Loads of the slot fail with this code and message (either may be null).
  static void SetSlotFailure(std::int64_t spaceId, const std::optional<std::string>& code,
                             const std::optional<std::string>& message);
  /// How slots without an outcome of their own answer (every slot fills by default).
  static void SetDefaultSlotFill();
  static void SetDefaultSlotNoFill();
  static void SetDefaultSlotFailure(const std::optional<std::string>& code, const std::optional<std::string>& message);
  /// The next load answers this handle id (null, empty or repeated) instead of a fresh one.
  static void AnswerNextLoadWith(const std::optional<std::string>& handleId);
  /// The next call of `method` (any method when nullopt) throws IllegalStateException(message).
  static void InjectException(const std::optional<std::string>& method, const std::string& message);
  /// Sends one event for any handle from the library's worker thread of that handle.
  static void EmitEvent(const std::string& handleId, const std::string& adType, const std::string& eventName);

  /// Milliseconds on the library's clock.
  static std::int64_t NowMillis();
  static int CallCount(const std::string& method);
  static int EventCount(const std::string& eventName);
  /// Adverts loading or ready to show.
  static int LiveAdCount();
  static std::optional<std::string> LastInitArguments();
  static std::optional<std::string> LastLoadPayload();
  static std::optional<std::string> LastLoadHandle();
  static std::optional<std::string> LastShowOptions();
};

}  // namespace velmora::simulated
