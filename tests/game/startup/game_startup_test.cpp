// The start scene's gate on the fixed-step clock, driven through the consent card's buttons: consent
// given, refused and not repeated; initialisation failures and the retry of a stuck start-up; the
// agreements opened from the card; every compliance outcome; the device id
// handed to the check; a play-time limit after the game scene opened; no client id or token in the log;
// and every simulated platform outcome from its text through the platform's dialog to the gate's end.
#include "game/startup/game_startup.h"

#include <gtest/gtest.h>

#include "game/scenes/start_scene.h"
#include "game/settings/deployment_settings.h"
#include "game/startup/privacy_popup.h"
#include "game_test_support.h"
#include "gameplatform/compliance.h"
#include "gameplatform/platform_dialog.h"
#include "gameplatform/simulated_platform_settings.h"
#include "gameplatform/simulated_service.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/ui/selectable.h"

namespace dreamweave::testing {
namespace {

using gameplatform::SimulatedPlayer;
using gameplatform::SimulatedService;

// Whole lines the gate must write, word for word; the first test compares them, in order, with
// everything the game itself logged.
constexpr const char* kAcceptLine = "玩家已同意隐私协议，开始初始化平台SDK";
constexpr const char* kInitOkLine = "✅ 平台SDK核心初始化成功，开始合规启动";

// Each test begins in the start scene with the card waiting and nothing yet sent to the platform.
class GameStartupTest : public GameTest {
 protected:
  // The service, the settings and the device id are static state, so they are put in place before
  // the scene starts.
  void SetUp() override {
    GameTest::SetUp();
    SimulatedService::Reset();
    // Game time per answer. Consent needs two answers one after the other, initialisation and then
    // the check, so a pass comes after about 2 × 0.25 = 0.5 s: later than a few frames, well
    // inside the one second the tests run.
    SimulatedService::SetLatencySeconds(0.25);
    DeploymentSettings::Reload();
    ombrix::Application::SetDeviceUniqueIdentifier("device-hash-1");
    RegisterStartScene();
    // A marker scene stands in for the game, so that only the gate is under test here.
    ombrix::SceneManager::Register(GameStartup::GAME_SCENE, [] { ombrix::GameObject::Create("GameSceneMarker"); });
    ASSERT_TRUE(engine->Start(kStartSceneName));
    startup = ombrix::GameObject::Find("GameStartup")->GetComponent<GameStartup>();
  }
  // The deployment settings outlive a test, and one test below loads its own file, so they are
  // read again once the base class has torn down.
  void TearDown() override {
    SimulatedService::Reset();
    GameTest::TearDown();
    DeploymentSettings::Reload();
  }

  // False when no such object is found, which includes a hidden one, or when the button refuses
  // the press. An object that is found must carry a Button.
  static bool Click(const char* name) {
    auto* object = ombrix::GameObject::Find(name);
    return object && object->GetComponent<ombrix::Button>()->Press();
  }
  // Accepts and runs long enough for both answers.
  void AcceptAndSettle() {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(Click(kPrivacyAcceptButton));
    engine->RunSeconds(1);
  }
  bool InGameScene() const { return engine->activeSceneName() == GameStartup::GAME_SCENE; }
  // The placeholder turns an absent status line into a readable mismatch instead of a null access.
  // A check that the status differs from some text therefore also passes when there is no status
  // line.
  std::string Status() const {
    auto* status = ombrix::GameObject::Find("StartupStatus");
    return status ? status->GetComponent<ombrix::Text>()->text() : "<no status>";
  }

  // Borrowed from the scene that SetUp loads. It is no longer valid once the game scene has opened
  // or Restart() has run; tests that restart must find the component again.
  GameStartup* startup = nullptr;
};

TEST_F(GameStartupTest, ConsentStartsThePlatformOnceThenAPassOpensTheGameScene) {
  ASSERT_TRUE(Click(kPrivacyAcceptButton));
  EXPECT_FALSE(Click(kPrivacyAcceptButton));  // the button is off once pressed
  startup->OnPrivacyAccept();                  // and the gate itself ignores a second consent
  // Two frames are far less than the 0.25 s latency, so the gate is caught while it waits for the
  // first answer.
  engine->RunFrames(2);
  EXPECT_EQ(startup->state(), StartupState::Initialising);
  EXPECT_EQ(Status(), "正在连接游戏平台…");
  engine->RunSeconds(1);

  EXPECT_TRUE(InGameScene());
  EXPECT_NE(ombrix::GameObject::Find("GameSceneMarker"), nullptr);
  EXPECT_EQ(ombrix::GameObject::Find("GameStartup"), nullptr);
  EXPECT_FALSE(ombrix::Application::isQuitRequested());
  // Consent was given twice above, by the button and by the direct call, yet only one
  // initialisation may result.
  EXPECT_EQ(SimulatedService::InitCount(), 1);
  EXPECT_EQ(SimulatedService::ComplianceStartCount(), 1);
  EXPECT_EQ(SimulatedService::LastUserId(), "device-hash-1");

  auto core = SimulatedService::LastCoreOptions();
  ASSERT_TRUE(core);
  // The fallback text cannot pass for a real id: with the key missing from the deployment the
  // comparison fails rather than matching two empty values.
  EXPECT_EQ(core->clientId, DeploymentSettings::GetString(kPlatformClientIdKey, "<unset>"));
  EXPECT_EQ(core->clientToken, DeploymentSettings::GetString(kPlatformClientTokenKey, "<unset>"));
  EXPECT_EQ(core->region, gameplatform::Region::MainlandChina);
  EXPECT_TRUE(core->enableLog);
  auto modules = SimulatedService::LastModuleOptions();
  // Must stop the test on a mismatch, since the next line reads element 0; std::get then throws if
  // that module is not the compliance one.
  ASSERT_EQ(modules.size(), 1u);
  const auto& compliance = std::get<gameplatform::ComplianceOptions>(modules[0]);
  EXPECT_FALSE(compliance.showSwitchAccount);
  EXPECT_TRUE(compliance.useAgeRange);

  std::vector<std::string> gameLines;
  for (const auto& line : TakeLog()) {
    EXPECT_EQ(line.find(core->clientId), std::string::npos) << line;
    EXPECT_EQ(line.find(core->clientToken), std::string::npos) << line;
    // The platform's own lines are searched for the id and token like the rest, but left out of
    // the ordered comparison. Searching backwards from position 0 matches the prefix only at the
    // start of a line.
    if (line.rfind("[GamePlatform]", 0) != 0) gameLines.push_back(line);
  }
  EXPECT_EQ(gameLines, (std::vector<std::string>{kAcceptLine, kInitOkLine, "平台合规回调 code:500, msg:compliance passed",
                                                 "✅ 合规校验完成，可以进入游戏，初始化广告SDK"}));
  // The closed scene no longer listens: a later initialisation reaches nobody.
  gameplatform::PlatformSdk::Init({}, {});
  // Answers come on the game clock, so without this second the missing line below would prove
  // nothing.
  engine->RunSeconds(1);
  EXPECT_FALSE(sink->Contains("❌ 平台SDK初始化失败 code=1000 msg=invalid parameter: clientId or clientToken is empty or has blanks"));
}

TEST_F(GameStartupTest, DecliningQuitsWithoutStartingThePlatform) {
  ASSERT_TRUE(Click(kPrivacyDenyButton));
  EXPECT_TRUE(ombrix::Application::isQuitRequested());
  // Gives an initialisation started by mistake the time to show up in the count.
  engine->RunSeconds(1);
  EXPECT_EQ(SimulatedService::InitCount(), 0);
}

TEST_F(GameStartupTest, AFailedInitialisationLogsTwoErrorsAndLeavesThePlayerInTheStartScene) {
  struct Case {
    std::int32_t code;
    // The complete list of errors in order. Codes 1000, 1001 and 1003 add a hint after the general
    // line; 1002 has no hint, so its list holds one entry.
    std::vector<std::string> errors;
  } cases[] = {
      {1000, {"❌ 平台SDK初始化失败 code=1000 msg=bad", "参数错误，检查clientId/clientToken是否为空、带空格换行"}},
      {1001, {"❌ 平台SDK初始化失败 code=1001 msg=bad", "应用信息与开发者后台配置不一致：检查包名、MD5签名、clientId/clientToken"}},
      {1003, {"❌ 平台SDK初始化失败 code=1003 msg=bad", "SDK内部错误，检查是否完整导入Core、Login、Compliance三个模块"}},
      {1002, {"❌ 平台SDK初始化失败 code=1002 msg=bad"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The scene from SetUp or from the previous case must go first, and the failure is set after
    // Reset so that Reset cannot undo it.
    Restart();
    SimulatedService::Reset();
    SimulatedService::FailInit(c.code, "bad");
    ASSERT_TRUE(engine->Start(kStartSceneName));
    // Drops what was logged while the scene loaded, because the errors are compared as a whole
    // list.
    TakeLog();
    AcceptAndSettle();
    EXPECT_EQ(sink->Messages(ombrix::LogLevel::Error), c.errors);
    EXPECT_EQ(engine->activeSceneName(), kStartSceneName);
    EXPECT_FALSE(ombrix::Application::isQuitRequested());
    EXPECT_EQ(Status(), "暂时无法进入游戏，请稍后点击重试");
    // Consent again does nothing (the retry button is the way on); declining still quits.
    ombrix::GameObject::Find("GameStartup")->GetComponent<GameStartup>()->OnPrivacyAccept();
    engine->RunSeconds(1);
    EXPECT_EQ(SimulatedService::InitCount(), 1);
    // The check follows only a successful initialisation, so a failed one leaves this count at
    // zero.
    EXPECT_EQ(SimulatedService::ComplianceStartCount(), 0);
    EXPECT_TRUE(Click(kPrivacyDenyButton));
    EXPECT_TRUE(ombrix::Application::isQuitRequested());
  }
}

TEST_F(GameStartupTest, AStuckStartUpOffersARetryThatRunsTheFailedStepAgain) {
  struct Case {
    const char* why;
    void (*fail)();
    void (*heal)();
    // With initialisation failing, the consent, the failed retry and the good retry make 3
    // initialisations, and only the last reaches a check: 3 and 1. With the check failing,
    // initialisation succeeded at the start and is not repeated, while the check runs three times:
    // 1 and 3.
    int inits, checks;  // after a retry that fails and one that succeeds
  } cases[] = {
      {"initialisation failed", [] { SimulatedService::FailInit(1002, "network"); }, [] { SimulatedService::ValidateInit(); },
       3, 1},
      {"the check could not be made", [] { SimulatedService::SetPlayer(SimulatedPlayer::Unreachable); },
       [] { SimulatedService::SetPlayer(SimulatedPlayer::Adult); }, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Restart();
    SimulatedService::Reset();
    // The fault stays in force through the first retry and ends only with heal().
    c.fail();
    ASSERT_TRUE(engine->Start(kStartSceneName));
    EXPECT_EQ(ombrix::GameObject::Find(kStartupRetryButton), nullptr);  // hidden until needed
    AcceptAndSettle();
    ASSERT_EQ(Status(), "暂时无法进入游戏，请稍后点击重试");
    // The card's accept button is gone while the gate is stuck, which leaves the retry as the way
    // forward.
    EXPECT_EQ(ombrix::GameObject::Find(kPrivacyAcceptButton), nullptr);
    // Still failing: stuck again, the retry still offered.
    ASSERT_TRUE(Click(kStartupRetryButton));
    // The press must replace the stuck message at once, before the clock moves. Otherwise the same
    // text after the next second could be left over from the first failure instead of coming from
    // a second one.
    EXPECT_NE(Status(), "暂时无法进入游戏，请稍后点击重试");
    engine->RunSeconds(1);
    EXPECT_EQ(Status(), "暂时无法进入游戏，请稍后点击重试");
    c.heal();
    ASSERT_TRUE(Click(kStartupRetryButton));
    engine->RunSeconds(1);
    EXPECT_TRUE(InGameScene());
    EXPECT_EQ(SimulatedService::InitCount(), c.inits);
    EXPECT_EQ(SimulatedService::ComplianceStartCount(), c.checks);
  }
}

TEST_F(GameStartupTest, EachAgreementOpensReadableAndClosesByItsButtonOrTheBackKey) {
  struct {
    const char* link;
    // A std::string, because the names of the panel's text and close button are built by appending
    // to it.
    std::string panel;
    const char* text;
  } cases[] = {{kUserAgreementLink, "UserAgreementPanel", "Legal/UserAgreement.txt"},
               {kPrivacyPolicyLink, "PrivacyPolicyPanel", "Legal/PrivacyPolicy.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(ombrix::GameObject::Find(c.panel), nullptr);
    ASSERT_TRUE(Click(c.link));
    ASSERT_NE(ombrix::GameObject::Find(c.panel), nullptr);
    const auto text = ombrix::Resources::LoadText(c.text);
    // Guards the dereference below, and keeps an empty file from matching an empty label.
    ASSERT_TRUE(text && !text->empty());
    EXPECT_EQ(ombrix::GameObject::Find(c.panel + "Text")->GetComponent<ombrix::Text>()->text(), *text);
    ASSERT_TRUE(Click((c.panel + "CloseButton").c_str()));
    EXPECT_EQ(ombrix::GameObject::Find(c.panel), nullptr);
    // Opened a second time to show that closing does not use the link up, and to give the back key
    // a panel to close.
    ASSERT_TRUE(Click(c.link));
    ASSERT_NE(ombrix::GameObject::Find(c.panel), nullptr);
    ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::Escape);
    // A queued key is seen only when a frame runs, whereas the close button above acts within the
    // click.
    engine->RunFrames(1);
    EXPECT_EQ(ombrix::GameObject::Find(c.panel), nullptr);
  }
  // Reading decides nothing: the card still waits for the choice.
  EXPECT_EQ(startup->state(), StartupState::AwaitingConsent);
  EXPECT_NE(ombrix::GameObject::Find(kPrivacyAcceptButton), nullptr);
  EXPECT_EQ(SimulatedService::InitCount(), 0);
}

TEST_F(GameStartupTest, AMissingPlatformAccountInTheDeploymentIsAParameterError) {
  Restart();
  fs::create_directories(data.path() / "res" / "Settings");
  // A valid file that has a gift code but neither client id nor token.
  WriteText(data.path() / "res" / "Settings" / "Deployment.json", R"({"giftCode":"QUILLMOSS7"})");
  // The new root replaces the whole resource folder, so the string tables must be copied along for
  // the scene to have its texts.
  CopyStringTables(data.path() / "res");
  ombrix::Resources::SetRoot(data.path() / "res");
  // Must follow SetRoot: the settings are held in memory and would otherwise still carry the
  // account read in SetUp.
  DeploymentSettings::Reload();
  ASSERT_TRUE(engine->Start(kStartSceneName));
  AcceptAndSettle();
  EXPECT_TRUE(sink->Contains("参数错误，检查clientId/clientToken是否为空、带空格换行"));
  EXPECT_EQ(engine->activeSceneName(), kStartSceneName);
}

TEST_F(GameStartupTest, ComplianceOutcomes) {
  struct Case {
    std::int32_t code;
    const char* line;
    bool quits;
    // When this and quits are both false, the player stays in the start scene with the retry
    // message.
    bool entersGame;
  } cases[] = {
      {500, "✅ 合规校验完成，可以进入游戏，初始化广告SDK", false, true},
      {1000, "未成年游戏时长限制", true, false},
      {1001, "未成年游戏时长限制", true, false},
      {1100, "年龄不满足最低适龄", true, false},
      {1200, "❌合规请求失败！检查开发者后台配置", false, false},
      {9002, "玩家关闭实名弹窗，退出游戏", true, false},
      {9001, "其他回调码：9001", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Restart();
    SimulatedService::Reset();
    // Codes set this way reach the gate without a dialog to confirm, unlike the outcomes in
    // PlatformOutcomeTest below.
    SimulatedService::SetComplianceResult(c.code, "m");
    ASSERT_TRUE(engine->Start(kStartSceneName));
    AcceptAndSettle();
    const auto info = sink->Messages(ombrix::LogLevel::Info);
    auto callback = std::find(info.begin(), info.end(), "平台合规回调 code:" + std::to_string(c.code) + ", msg:m");
    ASSERT_NE(callback, info.end());
    // The callback may be the last entry, so the position after it is tested before it is read.
    // The outcome must be the very next Info line; for 1200 too it is looked for at Info level,
    // not Error.
    ASSERT_NE(callback + 1, info.end());
    EXPECT_EQ(*(callback + 1), c.line);
    EXPECT_EQ(ombrix::Application::isQuitRequested(), c.quits);
    EXPECT_EQ(InGameScene(), c.entersGame);
    if (!c.quits && !c.entersGame) {
      EXPECT_EQ(Status(), "暂时无法进入游戏，请稍后点击重试");
    }
    TakeLog();
  }
}

TEST_F(GameStartupTest, AnEmptyDeviceIdChecksAsDeviceDefault) {
  // Changed after the scene has loaded with another id, so this also shows that the gate does not
  // keep the id it could have read at load.
  ombrix::Application::SetDeviceUniqueIdentifier("");
  AcceptAndSettle();
  EXPECT_EQ(SimulatedService::LastUserId(), "device_default");
}

TEST_F(GameStartupTest, AMinorsPlayTimeRunningOutDuringTheGameQuits) {
  SimulatedService::SetPlayer(SimulatedPlayer::MinorWithinPlayTime);
  SimulatedService::SetMinorPlayTimeSeconds(5);
  AcceptAndSettle();
  ASSERT_TRUE(InGameScene());
  EXPECT_FALSE(ombrix::Application::isQuitRequested());
  // The check passes at about 0.5 s, so five seconds of play end at about 5.5 s, within the 1 + 5
  // seconds run by now.
  engine->RunSeconds(5);
  EXPECT_FALSE(ombrix::Application::isQuitRequested());  // not before the player has read the notice
  ASSERT_TRUE(Click(gameplatform::PlatformDialog::BUTTON));
  engine->RunFrames(1);
  EXPECT_TRUE(ombrix::Application::isQuitRequested());
  // The start scene is closed by now, yet its lines still appear: the compliance listener has to
  // outlive that scene, while the first test requires the initialisation listener to end with it.
  EXPECT_TRUE(sink->Contains("平台合规回调 code:1001, msg:minor's play time for today is used up"));
  EXPECT_TRUE(sink->Contains("未成年游戏时长限制"));
  EXPECT_EQ(engine->activeSceneName(), GameStartup::GAME_SCENE);
}

struct Outcome {
  const char* text;         // as after --platform
  const char* dialogTitle;  // the platform's dialog before the app hears; null for none
  const char* logLine;      // the start scene's line for the outcome
  bool inGame;              // the game scene is open at the end
  bool quits;
  double playSeconds = 0;   // game time before the dialog (a minor who starts within play time)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Outcome;
// a failing case then prints its text instead of raw bytes.
void PrintTo(const Outcome& o, std::ostream* out) { *out << o.text; }

// Both play-time codes, 1000 and 1001, share one outcome line, so the out-of-hours row looks for
// the callback line, which shows the code. The minor who starts in time is the one row that ends
// both in the game and quitting.
const Outcome kOutcomes[] = {
    {"adult", nullptr, "✅ 合规校验完成，可以进入游戏，初始化广告SDK", true, false},
    {"minor-in-time,playtime=5", "防沉迷提示", "未成年游戏时长限制", true, true, 5},
    {"minor-out-of-time", "防沉迷提示", "未成年游戏时长限制", false, true},
    {"minor-out-of-hours", "防沉迷提示", "平台合规回调 code:1000, msg:minors may play only in the allowed hours",
     false, true},
    {"below-age", "适龄提示", "年龄不满足最低适龄", false, true},
    {"closes-verification", "实名认证", "玩家关闭实名弹窗，退出游戏", false, true},
    {"unreachable", nullptr, "❌合规请求失败！检查开发者后台配置", false, false},
    {"init-fail=1001", nullptr, "应用信息与开发者后台配置不一致：检查包名、MD5签名、clientId/clientToken", false, false},
    {"code=9001", nullptr, "其他回调码：9001", false, false},
};

// Every --platform outcome from its text to what the player meets: the platform's dialog (when it has
// one), then the start scene's log line and its end (the game, a quit, or the start scene staying).
class PlatformOutcomeTest : public GameStartupTest, public ::testing::WithParamInterface<Outcome> {
 protected:
  static std::string DialogTitle() {
    auto* title = ombrix::GameObject::Find("GamePlatformTitle");
    return title ? title->GetComponent<ombrix::Text>()->text() : "<no dialog>";
  }
};

TEST_P(PlatformOutcomeTest, ReachesItsDialogLogLineAndEnd) {
  const Outcome& o = GetParam();
  std::string error;
  auto settings = gameplatform::SimulatedPlatformSettings::Parse(o.text, &error);
  ASSERT_TRUE(settings) << error;
  // Applied after the scene has started but before consent, which is early enough because the
  // platform is not used until then.
  settings->Apply();
  ASSERT_TRUE(Click(kPrivacyAcceptButton));
  // One second for both answers plus the play time: 6 s for the minor with five seconds left, 1 s
  // for the other rows.
  engine->RunSeconds(1 + o.playSeconds);
  if (o.dialogTitle) {
    EXPECT_EQ(DialogTitle(), o.dialogTitle);
    EXPECT_FALSE(ombrix::Application::isQuitRequested());  // never gone before the player has read why
    // The platform holds the result back until this press, so the log line and the quit are
    // checked only afterwards.
    ASSERT_TRUE(Click(gameplatform::PlatformDialog::BUTTON));
    engine->RunFrames(1);
  } else {
    EXPECT_EQ(ombrix::GameObject::Find(gameplatform::PlatformDialog::ROOT), nullptr);
  }
  EXPECT_TRUE(sink->Contains(o.logLine));
  EXPECT_EQ(ombrix::Application::isQuitRequested(), o.quits);
  EXPECT_EQ(InGameScene(), o.inGame);
}

INSTANTIATE_TEST_SUITE_P(EveryAcceptedValue, PlatformOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores and must be
                           // unique: "init-fail=1001" becomes init_fail_1001, and
                           // "minor-in-time,playtime=5" is cut to minor_in_time. Two rows that
                           // differ only after the comma would clash.
                           for (const char* c = info.param.text; *c && *c != ','; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(SimulatedPlatformSettingsTest, BadTextsAreRefusedWithTheAcceptedValues) {
  // Among these are an unknown word, two outcomes at once, a code that is not a number and an
  // unknown key. Parse alone is called, never Apply, so the shared service stays untouched.
  for (const char* text : {"teen", "adult,below-age", "init-fail=x", "latency=-1", "playtime=1e9", "colour=red", ""}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(gameplatform::SimulatedPlatformSettings::Parse(text, &error));
    EXPECT_NE(error.find("accepted: one of adult, minor-in-time,"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace dreamweave::testing
