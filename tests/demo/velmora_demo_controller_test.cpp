// The demo's flows: start-up, initialisation (valid and invalid media ids, success and failure), loads
// and shows of the four kinds with their log lines and button states, advert events, the feeds,
// permission, and the log routine from other threads.
#include <functional>
#include <thread>

#include "demo_fixture.h"
#include "ombrix/core/application.h"

namespace dreamweave::demo {
namespace {

using velmora::VelmoraAdType;
using velmora::VelmoraError;
using velmora::testing::VelmoraFakePlatformBridge;

// Drives the demo controller through its methods and buttons, and judges it by its log lines, its
// button states and the calls the fake advertising layer recorded. Results of an initialisation or
// a load, and advert events, are checked after engine.Step(), which delivers them; refusals and
// the outcome of a show are logged within the call itself. A test that needs adverts begins with
// Initialise(), since loads are refused before it. What the four advert kinds have in common runs
// once per kind through DemoKindTest, and the single tests cover what differs or what happens to
// an earlier advert.
TEST_F(DemoTest, StartsOnceWithItsScreenAndLogsTheStart) {
  EXPECT_EQ(DemoLines().front(), "Velmora Ad Demo 已启动");
  EXPECT_EQ(demo->statusText->text().rfind(std::string("就绪\n") + kTime, 0), 0u);
  EXPECT_EQ(ombrix::Application::vSyncCount(), 0);
  EXPECT_EQ(ombrix::Application::targetFrameRate(), 120);
  EXPECT_TRUE(demo->initButton->interactable());
  for (auto* button : {demo->requestPermissionButton, demo->rewardLoadButton, demo->rewardShowButton,
                       demo->interstitialLoadButton, demo->bannerShowButton, demo->splashLoadButton})
    EXPECT_FALSE(button->interactable()) << button->gameObject()->name();
  EXPECT_EQ(demo->mediaIdInput->text(), demo->DefaultMediaId());
  EXPECT_EQ(demo->DefaultMediaId().size(), 7u);
  EXPECT_EQ(demo->DefaultMediaKey().size(), 64u);

  VelmoraDemoBootstrap::EnsureDemo();  // a second run finds the controller
  int controllers = 0;
  // The comparison adds 1 for an object that holds the controller and 0 for one that does not, so
  // a second controller on another object would make it 2.
  for (auto* object : engine.Objects()) controllers += object->GetComponent<VelmoraDemoController>() != nullptr;
  EXPECT_EQ(controllers, 1);
}

// The name must match exactly, case included. With a path the whole file name counts:
// OtherVelmoraAdDemo ends in the right words and is still refused.
TEST(DemoBootstrapTest, RecognisesTheDemoSceneByNameOrFile) {
  EXPECT_TRUE(VelmoraDemoBootstrap::IsDemoScene("VelmoraAdDemo"));
  EXPECT_TRUE(VelmoraDemoBootstrap::IsDemoScene("x", "Assets/Scenes/VelmoraAdDemo.ombrix"));
  EXPECT_FALSE(VelmoraDemoBootstrap::IsDemoScene("velmoraaddemo"));
  EXPECT_FALSE(VelmoraDemoBootstrap::IsDemoScene("Game", "Scenes/OtherVelmoraAdDemo.ombrix"));
  EXPECT_FALSE(VelmoraDemoBootstrap::IsDemoScene(""));
}

TEST_F(DemoTest, RefusesMediaIdsThatAreNotPositiveIntegers) {
  // "12 34" must not pass as 12, and the twenty nines are beyond the range of a 64-bit integer, so
  // a parser that stops early or wraps around would fail here. The refusal repeats the text as it
  // was entered.
  for (std::string text : {"0", "-5", "abc", "12 34", "99999999999999999999"}) {
    demo->mediaIdInput->set_text(text);
    demo->InitializeSdk();
    EXPECT_EQ(LastLine(), "请输入有效的 MediaId（当前值: " + text + "）");
  }
  // Gives an initialisation that was wrongly started the chance to reach the fake before its call
  // list is checked for being empty.
  engine.Step();
  EXPECT_TRUE(velmora.fake->InitCalls().empty());
  EXPECT_FALSE(demo->rewardLoadButton->interactable());
}

// The media id loses its blanks and becomes 1234567, " beta " becomes "beta", and the channel of
// one blank trims to nothing and so falls back to "store2".
TEST_F(DemoTest, InitialisesWithTrimmedInputsOrTheDefaults) {
  demo->mediaIdInput->set_text("  1234567 ");
  demo->channelInput->set_text(" ");
  demo->subChannelInput->set_text(" beta ");
  demo->debugToggle->set_isOn(false);
  demo->initButton->Press();
  engine.Step();
  EXPECT_TRUE(Logged("开始初始化，Media=联盟正式-Android, MediaId=1234567, Channel=store2"));
  ASSERT_EQ(velmora.fake->InitCalls().size(), 1u);
  auto config = velmora::VelmoraAdManager::CurrentConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->MediaId(), 1234567);
  EXPECT_EQ(config->GameChannel(), "store2");
  EXPECT_EQ(config->SubChannel().value_or(""), "beta");
  EXPECT_FALSE(config->DebugEnabled());
  EXPECT_TRUE(config->ShakeEnabled());
  EXPECT_EQ(config->MediaVersion().value_or(""), "1");

  EXPECT_EQ(LastLine(), "初始化成功: fake_bridge");
  EXPECT_FALSE(demo->initButton->interactable());
  EXPECT_TRUE(demo->requestPermissionButton->interactable());
  for (auto* button : {demo->rewardLoadButton, demo->interstitialLoadButton, demo->bannerLoadButton,
                       demo->splashLoadButton})
    EXPECT_TRUE(button->interactable());
  EXPECT_NE(demo->adNative, nullptr);
  // The key goes to the layer but never into the log.
  for (const auto& line : sink->Messages()) EXPECT_EQ(line.find(demo->DefaultMediaKey()), std::string::npos);

  // Calls the method directly because the button is disabled after a success. An empty media id is
  // not refused like "abc" but replaced by the default one.
  demo->mediaIdInput->set_text("");
  demo->InitializeSdk();
  engine.Step();
  EXPECT_TRUE(Logged("开始初始化，Media=联盟正式-Android, MediaId=" + demo->DefaultMediaId() + ", Channel=store2"));
}

// After an error the init button stays usable, so the player can try again, while everything that
// needs an initialised layer stays locked.
TEST_F(DemoTest, FailedInitialisationLocksTheLoadsAndLeavesInitEnabled) {
  velmora.fake->FailInit(VelmoraError("init_failed", "no network"));
  demo->InitializeSdk();
  engine.Step();
  EXPECT_EQ(LastLine(), "初始化失败: " + VelmoraError("init_failed", "no network").ToString());
  EXPECT_TRUE(demo->initButton->interactable());
  EXPECT_FALSE(demo->requestPermissionButton->interactable());
  EXPECT_FALSE(demo->rewardLoadButton->interactable());
}

// The line carries the bare message here, not the text of a VelmoraError as after a reported
// error. The init and load buttons end in the same state in both cases.
TEST_F(DemoTest, AnInitialisationResultThatIsNoSuccessCountsAsAFailure) {
  velmora.fake->SucceedInit(std::nullopt);  // the layer answers "bridge_returned_null", still uninitialised
  demo->InitializeSdk();
  engine.Step();
  EXPECT_EQ(LastLine(), "初始化失败: bridge_returned_null");
  EXPECT_TRUE(demo->initButton->interactable());
  EXPECT_FALSE(demo->rewardLoadButton->interactable());
}

TEST_F(DemoTest, LoadsBeforeInitialisationAreRefused) {
  demo->LoadRewardAd();
  demo->LoadSplashAd();
  // Adds a single refusal, although after initialisation one feed load logs two failures, one for
  // each sort of feed.
  demo->LoadFeedAds();
  engine.Step();
  EXPECT_EQ(DemoLines().size(), 5u);  // start, version and three refusals
  EXPECT_EQ(LastLine(), "请先初始化 SDK");
  EXPECT_TRUE(velmora.fake->LoadCalls().empty());
}

TEST_F(DemoTest, RewardVideoLoadsShowsAndLogsItsEvents) {
  Initialise();
  demo->rewardLoadButton->Press();
  engine.Step();
  const std::string slot = demo->AndroidRewardSlot;
  EXPECT_EQ(LastLine(), "激励广告加载成功 (slot=" + slot + ")");
  ASSERT_EQ(velmora.fake->LoadCalls().size(), 1u);
  // The list is copied into a local so that the reference taken from it next does not hang on a
  // temporary.
  const auto loads = velmora.fake->LoadCalls();
  const auto& request = *loads[0].request;
  EXPECT_EQ(request.SpaceId(), std::stoll(slot));
  EXPECT_EQ(request.RewardName().value_or(""), "金币");
  EXPECT_EQ(request.RewardAmount(), 10);
  EXPECT_EQ(request.Extra1().value_or(""), "ombrix-demo");
  EXPECT_EQ(request.Query().value_or(""), "OmbrixDemo");
  EXPECT_EQ(request.UserId().value_or(""), "ombrix_user");  // no device id in tests
  EXPECT_TRUE(demo->rewardShowButton->interactable());

  demo->rewardShowButton->Press();
  EXPECT_EQ(LastLine(), "激励广告展示已调用");
  EXPECT_FALSE(demo->rewardShowButton->interactable());
  ASSERT_NE(demo->rewardAd, nullptr);  // kept until the next load

  // Events are addressed by handle, so the id is read from the advert that the demo still holds
  // after the show.
  const std::string id = demo->rewardAd->HandleId();
  VelmoraFakePlatformBridge::SendEvent(id, "show");
  VelmoraFakePlatformBridge::SendEvent(id, "click");
  VelmoraFakePlatformBridge::SendRewardEvent(id, true, 10, "金币");
  VelmoraFakePlatformBridge::SendEvent(id, "skip");
  VelmoraFakePlatformBridge::SendEvent(id, "close");
  // All five events wait for this one step and are logged in the order they were sent, which is
  // why the checks below count back from the end: show is at size - 5, close at size - 1.
  engine.Step();
  auto lines = DemoLines();
  ASSERT_GE(lines.size(), 5u);
  const std::string label = "激励(" + slot + ")";
  EXPECT_EQ(lines[lines.size() - 5], label + " 展示回调");
  EXPECT_EQ(lines[lines.size() - 4], label + " 点击回调");
  // The reward line has no slot label, and it is compared only up to "Code=", which leaves the
  // code itself open.
  EXPECT_EQ(lines[lines.size() - 3].rfind("激励发奖回调: 验证通过, 数量=10, 奖励=金币, Code=", 0), 0u)
      << lines[lines.size() - 3];
  EXPECT_EQ(lines[lines.size() - 2], label + " 跳过回调");
  EXPECT_EQ(lines[lines.size() - 1], label + " 关闭回调");
}

// One advert kind as data: member pointers to its load and show, and the log texts it must
// produce. loaded and eventLabel are beginnings that end in an open bracket; the test adds the
// slot and the closing bracket, as in "激励(" + slot + ") 关闭回调".
struct KindCase {
  const char* name;
  void (VelmoraDemoController::*load)();
  void (VelmoraDemoController::*show)();
  VelmoraAdType type;
  const char* loaded;
  const char* shown;
  const char* showFailed;
  const char* loadFirst;
  const char* eventLabel;
};

// DemoTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class DemoKindTest : public DemoTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DemoKindTest, ShowFirstAsksForALoadThenLoadsAndShows) {
  const KindCase& kind = GetParam();
  // A show before initialisation asks for a load, not for the SDK to be initialised, and does not
  // reach the layer.
  std::invoke(kind.show, demo);
  EXPECT_EQ(LastLine(), kind.loadFirst);
  EXPECT_TRUE(velmora.fake->ShowCalls().empty());

  Initialise();
  std::invoke(kind.load, demo);
  engine.Step();
  ASSERT_EQ(velmora.fake->LoadCalls().size(), 1u);
  EXPECT_EQ(velmora.fake->LoadCalls()[0].type, kind.type);
  // Read from the request the fake received, so the test needs no knowledge of which slot field
  // belongs to which kind.
  const std::string slot = std::to_string(velmora.fake->LoadCalls()[0].request->SpaceId());
  EXPECT_EQ(LastLine(), kind.loaded + slot + ")");

  std::invoke(kind.show, demo);
  EXPECT_EQ(LastLine(), kind.shown);
  ASSERT_EQ(velmora.fake->ShowCalls().size(), 1u);
  VelmoraFakePlatformBridge::SendEvent(velmora.fake->ShowCalls()[0].handleId, "close");
  engine.Step();
  EXPECT_EQ(LastLine(), std::string(kind.eventLabel) + slot + ") 关闭回调");

  // The advert is still held after its show and close event. With the fake now refusing, the
  // second show therefore logs a failed show and not the request to load first.
  velmora.fake->SetShowResult(false);
  std::invoke(kind.show, demo);
  EXPECT_EQ(LastLine(), kind.showFailed);
}

// The last argument names each instance after its kind. GoogleTest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DemoKindTest,
    ::testing::Values(
        KindCase{"Reward", &VelmoraDemoController::LoadRewardAd, &VelmoraDemoController::ShowRewardAd,
                 VelmoraAdType::RewardVideo, "激励广告加载成功 (slot=", "激励广告展示已调用", "激励广告展示失败",
                 "请先加载激励广告", "激励("},
        KindCase{"Interstitial", &VelmoraDemoController::LoadInterstitialAd,
                 &VelmoraDemoController::ShowInterstitialAd, VelmoraAdType::Interstitial, "插屏广告加载成功 (slot=",
                 "插屏广告展示已调用", "插屏广告展示失败", "请先加载插屏广告", "插屏("},
        KindCase{"Banner", &VelmoraDemoController::LoadBannerAd, &VelmoraDemoController::ShowBannerAd,
                 VelmoraAdType::Banner, "横幅广告加载成功 (slot=", "横幅广告展示已调用 (请在渠道 SDK 中查看渲染效果)",
                 "横幅广告展示失败", "请先加载横幅广告", "横幅("},
        KindCase{"Splash", &VelmoraDemoController::LoadSplashAd, &VelmoraDemoController::ShowSplashAd,
                 VelmoraAdType::Splash, "开屏广告加载成功 (slot=", "开屏广告展示已调用", "开屏广告展示失败",
                 "请先加载开屏广告", "开屏("}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(DemoTest, BannerAndSplashRequestTheirViewSizesAndTheBannerShowsWithoutOptions) {
  Initialise();
  demo->LoadBannerAd();
  demo->LoadSplashAd();
  engine.Step();
  // Both loads were started before the one step, and the fake lists them in call order: the banner
  // first, with a size of 0 x 0, then the splash with the 1080 x 1920 that SetUp gave the screen.
  auto loads = velmora.fake->LoadCalls();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].request->ExpressViewWidth(), 0);
  EXPECT_EQ(loads[0].request->ExpressViewHeight(), 0);
  EXPECT_EQ(loads[1].request->ExpressViewWidth(), 1080);
  EXPECT_EQ(loads[1].request->ExpressViewHeight(), 1920);
  demo->ShowBannerAd();
  ASSERT_EQ(velmora.fake->ShowCalls().size(), 1u);
  const auto options = velmora.fake->ShowCalls()[0].options;  // none, or the layer's bottom default
  if (options) {
    EXPECT_EQ(options->BannerAlignment, velmora::VelmoraBannerAlignment::Bottom);
  }
}

// "12a" is no number, so the load stops before it touches the advert already held: the same object
// stays, nothing is destroyed and it can still be shown. It must not be read as 12.
TEST_F(DemoTest, AMalformedSlotKeepsThePreviousAdvert) {
  Initialise();
  demo->LoadInterstitialAd();
  engine.Step();
  auto previous = demo->interstitialAd;
  ASSERT_NE(previous, nullptr);
  demo->interstitialSlotInput->set_text("12a");
  demo->LoadInterstitialAd();
  EXPECT_EQ(LastLine(), "插屏广告位 ID 格式错误: 12a");
  EXPECT_EQ(demo->interstitialAd, previous);
  EXPECT_TRUE(velmora.fake->DestroyedHandles().empty());
  EXPECT_TRUE(demo->interstitialShowButton->interactable());
}

TEST_F(DemoTest, ANewLoadDestroysThePreviousAdvertEvenWhenItFails) {
  Initialise();
  demo->LoadRewardAd();
  engine.Step();
  // Copied now, because rewardAd is null once the second load has failed. The previous advert goes
  // when a new load starts, not when one succeeds, so a failure leaves nothing to show.
  const std::string first = demo->rewardAd->HandleId();
  velmora.fake->SetLoadFailure(VelmoraError("no_fill", "nothing to show"));
  demo->LoadRewardAd();
  engine.Step();
  EXPECT_EQ(velmora.fake->DestroyedHandles(), std::vector<std::string>{first});
  EXPECT_EQ(demo->rewardAd, nullptr);
  EXPECT_EQ(LastLine(), "激励广告加载失败: " + VelmoraError("no_fill", "nothing to show").ToString());
  EXPECT_FALSE(demo->rewardShowButton->interactable());
  demo->ShowRewardAd();
  EXPECT_EQ(LastLine(), "请先加载激励广告");
}

TEST_F(DemoTest, TwoLoadsInFlightKeepTheLaterAdvertAndReleaseTheEarlier) {
  Initialise();
  // In manual mode the loads stay open until CompletePending. The second therefore starts while
  // the first has no advert yet, and there is nothing to destroy at that point.
  velmora.fake->SetReportMode(velmora::testing::VelmoraFakeReportMode::Manual);
  demo->LoadBannerAd();
  demo->LoadBannerAd();
  velmora.fake->CompletePending();
  engine.Step();
  auto loads = velmora.fake->LoadCalls();
  ASSERT_EQ(loads.size(), 2u);
  ASSERT_NE(demo->bannerAd, nullptr);
  EXPECT_EQ(demo->bannerAd->HandleId(), loads[1].handleId);
  // The earlier load's advert has to be released when the answers come in, or its handle would
  // leak. Comparing the whole list also shows that the later advert was not destroyed.
  EXPECT_EQ(velmora.fake->DestroyedHandles(), std::vector<std::string>{loads[0].handleId});
}

// Unlike "12a", "-3" is a number, so it passes the parsing and the previous advert is destroyed
// before the value is refused. The log line has the same wording in both cases, and no second load
// reaches the layer.
TEST_F(DemoTest, ASlotOfZeroOrLessIsLoggedAfterThePreviousAdvertGoes) {
  Initialise();
  demo->LoadSplashAd();
  engine.Step();
  demo->splashSlotInput->set_text("-3");
  demo->LoadSplashAd();
  EXPECT_EQ(LastLine(), "开屏广告位 ID 格式错误: -3");
  EXPECT_EQ(demo->splashAd, nullptr);
  EXPECT_EQ(velmora.fake->DestroyedHandles().size(), 1u);
  EXPECT_FALSE(demo->splashShowButton->interactable());
  EXPECT_EQ(velmora.fake->LoadCalls().size(), 1u);
}

// One press starts a template feed and a self-rendered feed, and each logs its own failure in that
// order. The search stops after the error code, so the rest of the message is free to change.
TEST_F(DemoTest, FeedsAnswerNotSupportedAndPermissionIsRequested) {
  Initialise();
  demo->feedLoadButton->Press();
  engine.Step();
  auto lines = DemoLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("模板信息流广告加载失败: VelmoraError(Code=not_supported"), std::string::npos);
  EXPECT_NE(lines[lines.size() - 1].find("自渲染信息流广告加载失败: VelmoraError(Code=not_supported"),
            std::string::npos);

  demo->requestPermissionButton->Press();
  EXPECT_EQ(velmora.fake->PermissionRequests(), 1);
  EXPECT_EQ(LastLine(), "已请求所需权限");
  EXPECT_TRUE(Logged("SDK 版本: fake-1.0"));
}

TEST_F(DemoTest, LogLinesFromOtherThreadsArriveOnTheMainThread) {
  std::thread worker([&] { demo->Log("来自工作线程"); });
  // Joining first means the Log call has returned, so the missing line proves that it was queued
  // for the main thread and not merely late. The next step then writes it to both the log and the
  // screen.
  worker.join();
  EXPECT_FALSE(Logged("来自工作线程"));
  engine.Step();
  EXPECT_EQ(LastLine(), "来自工作线程");
  EXPECT_NE(demo->statusText->text().find(std::string(kTime) + "来自工作线程"), std::string::npos);
}

TEST_F(DemoTest, TheOnScreenLogKeepsItsNewestLines) {
  for (int i = 0; i < 250; ++i) demo->Log("line " + std::to_string(i));
  const std::string& text = demo->statusText->text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, long(VelmoraDemoController::MAX_STATUS_LINES));
  EXPECT_EQ(text.rfind(std::string(kTime) + "line 50\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 8), "line 249");
}

}  // namespace
}  // namespace dreamweave::demo
