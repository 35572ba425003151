// The SDK stand-in over its simulated service: answers arrive once, after the latency on the game clock,
// on the main thread at a frame's start and never inside the call; compliance outcomes by player; the
// SDK's own log lines name no id or token.
#include "gameplatform/platform_sdk.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gameplatform/compliance.h"
#include "gameplatform/platform_dialog.h"
#include "gameplatform/simulated_service.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace gameplatform {
namespace {

// Drives the SDK's initialisation, its compliance check and its dialogs against a simulated
// service, stepping the game clock by hand. A request is made, frames run until the latency has
// passed, and the answer reaches a listener or a callback; a refusal by the simulated player first
// opens a dialog and is reported after its button is pressed. The SDK, the service, the log and
// the string table are reached through static calls, so the fixture puts shared state back around
// each test. Compliance checks need an earlier successful initialisation that included the
// compliance module.
constexpr const char* kClientId = "dwv5k2m8q3x7c9p4r6";
constexpr const char* kToken = "3f9a1c7e5b2d8046af13c9e7b5d20864";

struct RecordingListener : IInitListener {
  std::vector<std::int32_t> outcomes;  // 0 for success
  std::vector<std::string> messages;
  std::vector<std::int64_t> frames;
  std::vector<std::thread::id> threads;
  void OnInitSuccess() override { Record(0, ""); }
  void OnInitFail(std::int32_t code, const std::string& msg) override { Record(code, msg); }
  // Both outcomes end up here, so one list shows how many answers came and in which order. Frame
  // and thread are noted at the moment of the call, which is what proves when and where an answer
  // was delivered.
  void Record(std::int32_t code, const std::string& msg) {
    outcomes.push_back(code);
    messages.push_back(msg);
    frames.push_back(ombrix::Time::frameCount());
    threads.push_back(std::this_thread::get_id());
  }
};

// The defaults form a valid pair, so a failure case can spoil just one field and leave the other
// good.
CoreOptions Core(std::string id = kClientId, std::string token = kToken) {
  CoreOptions core;
  core.clientId = std::move(id);
  core.clientToken = std::move(token);
  core.enableLog = true;
  return core;
}

class PlatformSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedService::Reset();
    SimulatedService::SetLatencySeconds(0.5);
    // With the other sinks gone, the memory sink receives the log, and tests can compare whole
    // lists of messages.
    ombrix::Log::ClearSinks();
    ombrix::Log::AddSink(sink);
    PlatformSdk::AddInitListener(&listener);
  }
  void TearDown() override {
    // The engine goes while the memory sink is still installed, so lines logged during its
    // destruction land there. The string table is reset because one test switches the language,
    // and later tests expect the Chinese titles.
    SimulatedService::Reset();
    engine.reset();
    ombrix::Log::ResetSinks();
    ombrix::StringTable::Reset();
  }
  // Initialises and runs frames until the answer is in.
  void InitAndWait(const CoreOptions& core, const ModuleOptionsList& modules = {ComplianceOptions{}}) {
    PlatformSdk::Init(core, modules);
    // One second is ten frames, enough for the 0.5 s latency and the extra frame in which the
    // answer is delivered.
    engine->RunSeconds(1);
  }
  // Returns what arrived within one second of the start. An answer without a dialog is in the list
  // by then; a refusal still waiting for the player leaves it empty.
  std::vector<std::pair<std::int32_t, std::string>> CheckCompliance(const std::string& userId = "user-1") {
    std::vector<std::pair<std::int32_t, std::string>> results;
    Compliance::SetCallback([&](std::int32_t code, const std::string& msg) { results.emplace_back(code, msg); });
    Compliance::Start(userId);
    engine->RunSeconds(1);
    return results;
  }

  // A missing dialog yields a readable marker, so a comparison fails with a clear message and no
  // null pointer is followed.
  static std::string DialogTitle() {
    auto* title = ombrix::GameObject::Find("GamePlatformTitle");
    return title ? title->GetComponent<ombrix::Text>()->text() : "<no dialog>";
  }
  static bool PressDialogButton() {
    auto* button = ombrix::GameObject::Find(PlatformDialog::BUTTON);
    return button && button->GetComponent<ombrix::Button>()->Press();
  }

  std::shared_ptr<ombrix::MemorySink> sink = std::make_shared<ombrix::MemorySink>();
  // A step of 0.1 s makes ten frames a second, so the 0.5 s latency equals five frames.
  std::unique_ptr<ombrix::Engine> engine = std::make_unique<ombrix::Engine>(std::make_unique<ombrix::FixedStepClock>(0.1));
  RecordingListener listener;
};

TEST_F(PlatformSdkTest, InitAnswersOnceAfterTheLatencyOnTheMainThreadNeverInsideTheCall) {
  RecordingListener second, removed;
  PlatformSdk::AddInitListener(&second);
  PlatformSdk::AddInitListener(&second);  // added twice, told once
  PlatformSdk::AddInitListener(&removed);
  PlatformSdk::Init(Core(), {ComplianceOptions{}});
  // The removal comes after Init but before delivery, and the listener still hears nothing: who
  // gets told is settled when the answer is delivered, not when the request is made.
  PlatformSdk::RemoveInitListener(&removed);  // its answer is already on the way
  EXPECT_TRUE(listener.outcomes.empty());
  EXPECT_TRUE(PlatformSdk::IsInitializing());

  engine->RunFrames(5);  // 0.5 s of game time: due at the end of frame 5, delivered at frame 6's start
  EXPECT_TRUE(listener.outcomes.empty());
  engine->RunFrames(1);
  ASSERT_EQ(listener.outcomes, std::vector<std::int32_t>{0});
  EXPECT_EQ(listener.frames[0], 6);
  EXPECT_EQ(listener.threads[0], std::this_thread::get_id());
  EXPECT_EQ(second.outcomes.size(), 1u);
  EXPECT_TRUE(removed.outcomes.empty());
  EXPECT_TRUE(PlatformSdk::IsInitialized());
  EXPECT_FALSE(PlatformSdk::IsInitializing());
  engine->RunSeconds(2);
  EXPECT_EQ(listener.outcomes.size(), 1u);
  // This listener lives on the test's stack, so it has to be unregistered before it goes out of
  // scope.
  PlatformSdk::RemoveInitListener(&second);
}

TEST_F(PlatformSdkTest, InitFailures) {
  struct Case {
    const char* name;
    CoreOptions core;
    std::optional<std::int32_t> forced;
    std::int32_t expected;
  } cases[] = {
      {"empty client id", Core(""), {}, InitErrorCode::INVALID_PARAMETER},
      {"empty token", Core(kClientId, ""), {}, InitErrorCode::INVALID_PARAMETER},
      {"token with a newline", Core(kClientId, std::string(kToken) + "\n"), {}, InitErrorCode::INVALID_PARAMETER},
      {"client id with a space", Core(" dwv5k2m8q3x7c9p4r6"), {}, InitErrorCode::INVALID_PARAMETER},
      {"app mismatch", Core(), InitErrorCode::APP_MISMATCH, InitErrorCode::APP_MISMATCH},
      {"internal error", Core(), InitErrorCode::INTERNAL_ERROR, InitErrorCode::INTERNAL_ERROR},
      {"unlisted code", Core(), 4242, 4242},
  };
  // The cases share one engine and one SDK, so each also relies on the previous failure having
  // left the SDK free to start again. Clearing the outcomes makes the comparison see this case's
  // answer alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listener.outcomes.clear();
    if (c.forced) SimulatedService::FailInit(*c.forced, "forced");
    else SimulatedService::ValidateInit();
    InitAndWait(c.core);
    ASSERT_EQ(listener.outcomes, std::vector<std::int32_t>{c.expected});
    EXPECT_FALSE(listener.messages[0].empty());
    EXPECT_FALSE(PlatformSdk::IsInitialized());
  }
  // A failed initialisation may be tried again, and a valid one then succeeds.
  SimulatedService::ValidateInit();
  listener.outcomes.clear();
  InitAndWait(Core());
  EXPECT_EQ(listener.outcomes, std::vector<std::int32_t>{0});
}

TEST_F(PlatformSdkTest, ASecondInitWhileOneIsUnderWayIsIgnored) {
  PlatformSdk::Init(Core(), {});
  // No frame runs between the two calls, so the first is certainly still waiting. The second must
  // not reach the service, must not add an answer, and leaves exactly one warning.
  PlatformSdk::Init(Core(), {});
  engine->RunSeconds(1);
  EXPECT_EQ(SimulatedService::InitCount(), 1);
  EXPECT_EQ(listener.outcomes.size(), 1u);
  EXPECT_EQ(sink->Messages(ombrix::LogLevel::Warning),
            std::vector<std::string>{"[GamePlatform] init already under way; this call is ignored"});
}

// A refusal reaches the app only after the player has answered the platform's own dialog about it.
TEST_F(PlatformSdkTest, ComplianceResultsByPlayerComeAfterThePlatformsDialog) {
  InitAndWait(Core());
  struct Case {
    SimulatedPlayer player;
    std::int32_t code;
    const char* dialogTitle;  // null: answered without a dialog
  } cases[] = {
      {SimulatedPlayer::Adult, ComplianceCode::PASSED, nullptr},
      {SimulatedPlayer::MinorOutsidePlayHours, ComplianceCode::OUTSIDE_PLAY_HOURS, "防沉迷提示"},
      {SimulatedPlayer::MinorPlayTimeUsedUp, ComplianceCode::PLAY_TIME_USED_UP, "防沉迷提示"},
      {SimulatedPlayer::BelowAgeRating, ComplianceCode::BELOW_AGE_RATING, "适龄提示"},
      {SimulatedPlayer::ClosesVerification, ComplianceCode::VERIFICATION_CLOSED, "实名认证"},
      {SimulatedPlayer::Unreachable, ComplianceCode::REQUEST_FAILED, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SimulatedService::SetPlayer(c.player);
    // Initialisation was done once, and each case starts a new check on it. With a dialog the
    // second inside this call passes without a result; without one the result is already here.
    auto results = CheckCompliance("user-7");
    if (c.dialogTitle) {
      EXPECT_TRUE(results.empty());
      EXPECT_EQ(DialogTitle(), c.dialogTitle);
      engine->RunSeconds(30);  // the dialog waits for the player however long it takes
      EXPECT_TRUE(results.empty());
      ASSERT_TRUE(PressDialogButton());
      EXPECT_TRUE(results.empty());  // told at the start of the next frame, not inside the press
      engine->RunFrames(1);
      EXPECT_EQ(ombrix::GameObject::Find(PlatformDialog::ROOT), nullptr);
    } else {
      EXPECT_EQ(ombrix::GameObject::Find(PlatformDialog::ROOT), nullptr);
    }
    // Exactly one result per check, whether it came straight away or through the dialog.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, c.code);
    EXPECT_FALSE(results[0].second.empty());
  }
  EXPECT_EQ(SimulatedService::LastUserId(), "user-7");
  // A forced result bypasses the simulated player chosen above. Writing 1100 as a number pins the
  // value of BELOW_AGE_RATING, and 9001 shows that a code outside the listed cases is passed on
  // unchanged.
  SimulatedService::SetComplianceResult(ComplianceCode::BELOW_AGE_RATING, "forced");  // raw: no dialog
  EXPECT_EQ(CheckCompliance(), (std::vector<std::pair<std::int32_t, std::string>>{{1100, "forced"}}));
  SimulatedService::SetComplianceResult(9001, "something new");
  EXPECT_EQ(CheckCompliance(), (std::vector<std::pair<std::int32_t, std::string>>{{9001, "something new"}}));
}

// The platform's dialogs speak the game's language, as the platform's SDK speaks the device's, and
// follow a change of language while they show; the log names them as before.
TEST_F(PlatformSdkTest, TheDialogsSpeakThePlayersLanguage) {
  auto text = [](const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    return object ? object->GetComponent<ombrix::Text>()->text() : "<none: " + name + ">";
  };
  const std::string button = std::string(PlatformDialog::BUTTON) + "Label";
  PlatformDialog::Show(PlatformDialogKind::IdentityVerification, [] {});
  // The language changes after the dialog is already showing, and no frame runs before the texts
  // are read, so the open dialog has to update at once.
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  EXPECT_EQ(DialogTitle(), "Identity Verification");
  EXPECT_EQ(text(button), "Close");
  EXPECT_EQ(text("GamePlatformFieldHint0"), "Enter your real name");
  EXPECT_EQ(text("GamePlatformFieldHint1"), "Enter your ID number");
  EXPECT_EQ(text("GamePlatformBrand"), "Game Platform · ID & Play Time");

  struct Case {
    PlatformDialogKind kind;
    const char* title;
    const char* logName;
  } cases[] = {
      {PlatformDialogKind::OutsidePlayHours, "Play Time Notice", "minor outside the play hours"},
      {PlatformDialogKind::PlayTimeUsedUp, "Play Time Notice", "minor's play time used up"},
      {PlatformDialogKind::BelowAgeRating, "Age Rating Notice", "below the age rating"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The first case opens over the identity dialog, which was never answered, so it also covers
    // one dialog replacing another.
    PlatformDialog::Show(c.kind, [] {});
    engine->RunFrames(1);  // the replaced dialog goes
    EXPECT_EQ(DialogTitle(), c.title);
    EXPECT_EQ(text(button), "Exit Game");
    EXPECT_EQ(text("GamePlatformBody").find("platform."), std::string::npos) << "a key shown for a text";
    ASSERT_TRUE(PressDialogButton());
    // Two of the kinds share the title "Play Time Notice"; the log name is what tells them apart.
    EXPECT_TRUE(sink->Contains(std::string("[GamePlatform] dialog answered: ") + c.logName));
    engine->RunFrames(1);
  }
}

TEST_F(PlatformSdkTest, ComplianceNeedsASuccessfulInitWithTheComplianceModule) {
  // at(0) throws on an empty list, so a check that gets no answer fails the test instead of
  // reading past the end.
  EXPECT_EQ(CheckCompliance().at(0).first, ComplianceCode::REQUEST_FAILED);  // no init yet
  InitAndWait(Core(), {});                                                   // core only
  EXPECT_EQ(CheckCompliance().at(0).first, ComplianceCode::REQUEST_FAILED);
  // A second Init after a finished one is accepted, unlike one made while another is under way,
  // and here it brings in the missing module.
  InitAndWait(Core());
  EXPECT_EQ(CheckCompliance().at(0).first, ComplianceCode::PASSED);
}

TEST_F(PlatformSdkTest, AMinorWhoPassedIsStoppedWhenThePlayTimeRunsOut) {
  InitAndWait(Core());
  SimulatedService::SetPlayer(SimulatedPlayer::MinorWithinPlayTime);
  SimulatedService::SetMinorPlayTimeSeconds(30);
  auto results = CheckCompliance();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, ComplianceCode::PASSED);
  Compliance::SetCallback([&](std::int32_t code, const std::string& msg) { results.emplace_back(code, msg); });
  // The check itself already ran for 1 s, so this reaches 29 s after its start, short of the 30 s
  // allowance. The next 2 s reach 31 s, past the allowance even when it is counted from the answer
  // at about 0.6 s.
  engine->RunSeconds(28);
  EXPECT_EQ(results.size(), 1u);
  engine->RunSeconds(2);
  EXPECT_EQ(DialogTitle(), "防沉迷提示");
  ASSERT_TRUE(PressDialogButton());
  engine->RunFrames(1);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].first, ComplianceCode::PLAY_TIME_USED_UP);
}

TEST_F(PlatformSdkTest, TheSdkLogNamesNoClientIdTokenOrUserId) {
  // A failed and a successful initialisation are both run, so that the log lines of either path
  // are searched for the id and token.
  SimulatedService::FailInit(InitErrorCode::APP_MISMATCH, "app info mismatch");
  InitAndWait(Core());
  SimulatedService::ValidateInit();
  InitAndWait(Core());
  CheckCompliance("user-secret-id");
  const auto lines = sink->Messages();
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(kClientId), std::string::npos) << line;
    EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    EXPECT_EQ(line.find("user-secret-id"), std::string::npos) << line;
  }
  EXPECT_TRUE(sink->Contains("[GamePlatform] init started region=mainland_china modules=compliance"));
  // The expected lines show that the SDK does log the region, modules and result code, so the
  // searches above had real text to look through.
  EXPECT_TRUE(sink->Contains("[GamePlatform] compliance result code=500"));
}

TEST_F(PlatformSdkTest, WithoutAnEngineNothingStarts) {
  // The engine must be gone before Init is called. The request then never reaches the service, and
  // the SDK does not stay in its initializing state, where it would wait for frames that cannot
  // come.
  engine.reset();
  PlatformSdk::Init(Core(), {});
  EXPECT_FALSE(PlatformSdk::IsInitializing());
  EXPECT_EQ(SimulatedService::InitCount(), 0);
  EXPECT_EQ(sink->Messages(ombrix::LogLevel::Error),
            std::vector<std::string>{"[GamePlatform] init needs a running engine; nothing started"});
}

}  // namespace
}  // namespace gameplatform
