// The game's rewarded adverts end to end through the Android bridge, the JVM (-Xcheck:jni) and the
// simulated advertising library, as the desktop program runs them: the doubled offline claim and a pray
// advert paid only when the library verifies its reward, the phone's life cycle around an advert, and
// libraries that report the close late, never, or the advert invalid while it plays. The library's
// clock follows the engine's frames.
#include <gmock/gmock.h>

#include <chrono>

#include "game/data/save_data_json.h"
#include "game/managers/ad_manager.h"
#include "game/managers/config_manager.h"
#include "game/managers/off_line_manager.h"
#include "game/managers/save_manager.h"
#include "game/scenes/game_scene.h"
#include "game/ui/panels/qiyuan_panel.h"
#include "game/settings/deployment_settings.h"
#include "game_test_support.h"
#include "ombrix/core/app_lifecycle.h"
#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/time.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/event_system.h"
#include "simulated_ads/simulated_ad_overlay.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "tools/inspector/ad_inspector.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"
#include "velmora_android_test_support.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using velmora::testing::SimControl;
using velmora::testing::TestEngine;

// What the player reads for a message key.
std::string Said(const char* key) { return ombrix::StringTable::Get(key); }

class RewardAdvertsJvmTest : public velmora::testing::AndroidTest {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    ombrix::Application::SetPersistentDataPath(data.path().string());
    ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
    DeploymentSettings::Reload();
    ombrix::WallClock::Set(clock);
    ombrix::Screen::SetSize(1080, 1920);
    ombrix::InstallUiAutomation();
    RegisterGameScene();
  }
  void TearDown() override {
    ombrix::WallClock::Reset();
    AndroidTest::TearDown();
  }
  void Click(const std::string& name) {
    auto error = ombrix::AutomationTargets::Click(name);
    ASSERT_FALSE(error) << *error;
    TestEngine().RunFrames(1);
  }
  SaveData& record() { return SaveManager::Inst()->saveData(); }
  // A save at stage 5 whose enemy never falls, last played `secondsAway` ago, the pray count of the clock's day.
  void WriteStageFiveSave(std::int64_t secondsAway) {
    SaveData r;
    r.attackValue = 25;
    r.healthValue = 10;
    r.lv = 1;
    r.enemyLevel = 5;
    r.enemyHp = r.enemyMaxHp = 1'000'000;
    r.saveVersion = 1;
    r.lastOfflineTimeStamp = ombrix::WallClock::UnixSeconds() - secondsAway;
    r.prayAdLastDate = 20261222;
    WriteText(data.path() / "SaveData.json", SerializeSaveData(SaveDataWrapper{r}));
  }

  TempFolder data;
  std::shared_ptr<ombrix::ManualWallClock> clock = std::make_shared<ombrix::ManualWallClock>(
      ombrix::UtcTime{} + std::chrono::seconds(1797926400), std::chrono::hours(8));
};

TEST_F(RewardAdvertsJvmTest, TheDoubledOfflineClaimAndAVerifiedPrayAdvertPayThroughTheSimulatedLibrary) {
  WriteStageFiveSave(7200);  // 112 experience a kill: 112 for two hours away

  ombrix::Engine& engine = TestEngine();
  const int stage = SimControl::FollowEngineClock(engine);
  ASSERT_TRUE(ombrix::SceneManager::LoadScene(kGameSceneName));
  engine.RunFrames(10);  // the load runs; the preloads arrive after the library's latency
  auto* ads = AdManager::Instance();
  auto* offline = OffLineManager::Instance();
  ASSERT_TRUE(ads && offline);
  for (int type : {1, 2, 3}) EXPECT_TRUE(ads->HeldAd(type)) << type;
  ASSERT_EQ(offline->PendingOfflineExp(), 112);
  EXPECT_TRUE(offline->offlinePanel->activeSelf());

  const auto doubled = ConfigManager::Instance()->AddPlayerExp(1, 0, 224);
  Click("OfflineDoubleButton");
  engine.RunSeconds(2);  // the advert plays to its reward
  EXPECT_FALSE(offline->offlinePanel->activeSelf());
  EXPECT_EQ(record().lv, doubled.newLevel);
  EXPECT_EQ(record().exp, doubled.newExp);

  auto pray = [&] {
    Click("PrayButton");
    engine.RunFrames(10);  // the panel's fresh pray advert arrives
    Click("QiyuanPrayButton");
    engine.RunSeconds(2);
  };
  pray();
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_GT(record().prayBuffRemainTime, 3590.0f);

  SimControl::SetRewardVerified(false);
  pray();
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_THAT(log_->Messages(), Contains("激励广告1 奖励回调，验证:False"));
  engine.RemoveStage(stage);
  ombrix::Destroy(ads->gameObject());  // its adverts are destroyed with it, inside the test's JVM checks
  engine.RunFrames(1);
}

// On a phone the advert is an Activity over the game's: the game is paused as it appears and resumed as it
// goes, and a player who leaves in the middle comes back to the advert (its own Activity pauses; the game
// hears nothing). The library here tells nothing of the screen, as most do: the layer reads the game's
// life cycle. Shown, paused, reward, (closed), resumed pays once; the resume frees the next advert even
// without a close, and ten minutes away mid-advert count towards no time-out.
TEST_F(RewardAdvertsJvmTest, ThePhonesOrderPaysOnceAndTheResumeEndsTheShow) {
  WriteStageFiveSave(0);
  ombrix::Engine& engine = TestEngine();
  const int stage = SimControl::FollowEngineClock(engine);
  ASSERT_TRUE(ombrix::SceneManager::LoadScene(kGameSceneName));
  engine.RunFrames(10);
  auto* ads = AdManager::Instance();
  ASSERT_TRUE(ads);
  if (auto* offline = OffLineManager::Instance()) offline->ClaimNormal();
  struct Case {
    const char* name;
    bool reportClose;
    double awaySeconds;
  } cases[] = {{"closed", true, 0}, {"never closed", false, 0}, {"ten minutes away mid-advert", true, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimControl::SetReportClose(c.reportClose);
    const int before = record().prayAdTodayCount;
    log_->Clear();
    Click("PrayButton");
    engine.RunFrames(10);
    Click("QiyuanPrayButton");
    ASSERT_TRUE(ads->IsShowingAd(1));
    ombrix::PostAppLifecycleEvent(ombrix::AppLifecycleEvent::Pause);
    engine.RunSeconds(0.5);
    if (c.awaySeconds > 0) {
      SimControl::SetPaused(true);
      engine.RunSeconds(c.awaySeconds);
      SimControl::SetPaused(false);
    }
    engine.RunSeconds(2);  // the advert plays to its reward (and its close)
    EXPECT_EQ(record().prayAdTodayCount, before + 1);
    EXPECT_EQ(ads->IsShowingAd(), !c.reportClose) << "without a close the advert may still be up";
    ombrix::PostAppLifecycleEvent(ombrix::AppLifecycleEvent::Resume);
    engine.RunFrames(2);
    EXPECT_FALSE(ads->IsShowingAd());
    EXPECT_EQ(record().prayAdTodayCount, before + 1);
    EXPECT_THAT(log_->Messages(), ::testing::Not(Contains("激励广告type:1已不在展示却未报告关闭，按关闭处理")));
  }
  engine.RemoveStage(stage);
  ombrix::Destroy(ads->gameObject());
  engine.RunFrames(1);
}

// The same game with its adverts on screen as the desktop program shows them (the simulated library's
// overlay, closed by the player), driven only by presses queued as the window queues them.
class RewardAdvertsOnScreenTest : public RewardAdvertsJvmTest {
 protected:
  static constexpr double kAdvertSeconds = 1.0;

  void SetUp() override {
    RewardAdvertsJvmTest::SetUp();
    SimControl::SetAdDurationMillis(static_cast<std::int64_t>(kAdvertSeconds * 1000));
    SimControl::SetCloseAtEnd(false);
    velmora::simulated::SimulatedAdOverlay::Create();
  }
  void TearDown() override {
    if (stage_) TestEngine().RemoveStage(stage_);
    if (auto* ads = AdManager::Instance()) ombrix::Destroy(ads->gameObject());
    TestEngine().RunFrames(1);
    RewardAdvertsJvmTest::TearDown();
  }

  // Starts the game scene on a record two hours away from stage 5 (112 experience pending).
  void Boot() {
    WriteStageFiveSave(7200);
    stage_ = SimControl::FollowEngineClock(TestEngine());
    ASSERT_TRUE(ombrix::SceneManager::LoadScene(kGameSceneName));
    TestEngine().RunFrames(10);
    ASSERT_TRUE(AdManager::Instance() && OffLineManager::Instance());
  }

  // A press and release at the centre of the named object, in screen pixels.
  void TapOn(const std::string& name) {
    ombrix::GameObject* object = ombrix::GameObject::Find(name);
    ASSERT_TRUE(object) << name;
    const ombrix::Rect r = object->GetComponent<ombrix::RectTransform>()->worldRect();
    const float scale = ombrix::RootCanvasOf(object)->scaleFactor();
    TapAt({(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale});
  }
  void TapAt(ombrix::Vector2 at) {
    ombrix::Input::QueuePointerDown(at);
    ombrix::Input::QueuePointerUp(at);
    TestEngine().RunFrames(2);
  }
  bool AdvertOnScreen() const { return ombrix::GameObject::Find(velmora::simulated::SimulatedAdOverlay::kCardName) != nullptr; }
  // The messages on the toast, one a line.
  std::string Toast() const {
    auto* face = ombrix::GameObject::Find("ToastText");
    return face ? face->GetComponent<ombrix::Text>()->text() : "";
  }
  // Opens the pray panel and presses its advert control.
  void Pray() {
    TapOn("OfflineClaimButton");  // the popup of the time away goes first
    PrayAgain();
  }
  void PrayAgain() {
    TapOn("PrayButton");
    TestEngine().RunFrames(10);  // the panel's fresh pray advert arrives
    TapOn("QiyuanPrayButton");
    TestEngine().RunFrames(3);
    ASSERT_TRUE(AdvertOnScreen());
  }

  int stage_ = 0;
};

TEST_F(RewardAdvertsOnScreenTest, TapsOnTheGameDuringAnAdvertChangeNothingInTheSave) {
  Boot();
  Pray();
  SaveManager::Inst()->Flush();  // the writer thread has written what was saved so far
  const std::string before = ReadText(data.path() / "SaveData.json");
  for (ombrix::Vector2 at : {ombrix::Vector2{540, 960}, {300, 1100}, {540, 150}, {900, 1500}}) TapAt(at);
  TestEngine().RunSeconds(kAdvertSeconds / 2);
  SaveManager::Inst()->Flush();
  EXPECT_EQ(ReadText(data.path() / "SaveData.json"), before);
  EXPECT_TRUE(AdvertOnScreen());
}

TEST_F(RewardAdvertsOnScreenTest, ARewardVideoClosedEarlyPaysNothingAndSaysSo) {
  Boot();
  Pray();
  TestEngine().RunSeconds(kAdvertSeconds * 0.6);  // past the first half second, in which taps do nothing
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(3);
  EXPECT_FALSE(AdvertOnScreen());
  // Told once the grace for a late reward is over.
  TestEngine().RunSeconds(AdManager::Instance()->rewardGraceSeconds);
  EXPECT_EQ(record().prayAdTodayCount, 0);
  EXPECT_EQ(record().prayBuffRemainTime, 0);
  EXPECT_THAT(Toast(), ::testing::HasSubstr(Said(AdManager::MSG_CLOSED_EARLY)));
}

TEST_F(RewardAdvertsOnScreenTest, ARewardVideoWatchedToItsEndPaysOnce) {
  Boot();
  Pray();
  TestEngine().RunSeconds(kAdvertSeconds + 0.2);
  EXPECT_TRUE(AdvertOnScreen()) << "the player closes it";
  EXPECT_EQ(record().prayAdTodayCount, 1);
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(3);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_THAT(Toast(), ::testing::HasSubstr("契约buff时长+1小时\n契约buff剩余："));
  TestEngine().RunSeconds(2);
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_GT(record().prayBuffRemainTime, 3590.0f);
}

TEST_F(RewardAdvertsOnScreenTest, AWatchedAdvertThatReportsItsCloseBeforeItsRewardPaysOnceAndSaysNothingElse) {
  SimControl::SetCloseBeforeReward(true);
  Boot();
  Pray();
  TestEngine().RunSeconds(kAdvertSeconds + 0.2);
  EXPECT_EQ(record().prayAdTodayCount, 0) << "the library holds the reward back for the close";
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(3);
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_THAT(Toast(), ::testing::HasSubstr("契约buff时长+1小时\n契约buff剩余："));
  TestEngine().RunSeconds(AdManager::Instance()->rewardGraceSeconds + 0.5);
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_THAT(Toast(), ::testing::Not(::testing::HasSubstr(Said(AdManager::MSG_CLOSED_EARLY))));
}

// The overlay tells the layer that the advert has left the screen: a library that never reports the
// close frees the game at once, and its pray control offers the next advert instead of "playing".
TEST_F(RewardAdvertsOnScreenTest, AnAdvertWhoseCloseIsNeverReportedFreesTheGameOnceItHasLeftTheScreen) {
  SimControl::SetReportClose(false);
  Boot();
  Pray();
  TestEngine().RunSeconds(kAdvertSeconds + 0.2);
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(4);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_EQ(ombrix::Time::timeScale(), 1.0f) << "the game's clock runs again once the advert has gone";
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_FALSE(AdManager::Instance()->IsShowingAd());
  EXPECT_THAT(log_->Messages(), Contains("激励广告1 已离开屏幕"));
  EXPECT_THAT(log_->Messages(), ::testing::Not(Contains("激励广告type:1已不在展示却未报告关闭，按关闭处理")));
  TapOn("PrayButton");
  TestEngine().RunFrames(10);
  TapOn("QiyuanPrayButton");
  TestEngine().RunFrames(3);
  EXPECT_TRUE(AdvertOnScreen()) << "the next advert shows";
  EXPECT_THAT(Toast(), ::testing::Not(::testing::HasSubstr(Said(AdManager::MSG_ANOTHER_SHOWING))));
}

// A library that reports the shown advert invalid a moment into its show: the advert is still up, and a
// player who watches it all is paid.
TEST_F(RewardAdvertsOnScreenTest, AnAdvertReportedInvalidWhileItPlaysStillPays) {
  SimControl::SetAdDurationMillis(6000);
  SimControl::SetInvalidAfterMillis(500);
  Boot();
  Pray();
  TestEngine().RunSeconds(6.2);
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunSeconds(AdManager::Instance()->rewardGraceSeconds + 0.5);
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_THAT(Toast(), ::testing::Not(::testing::HasSubstr(Said(AdManager::MSG_CLOSED_EARLY))));
}

// A player who leaves in the middle of an advert (the window minimised, the phone's home key) comes back
// to it: the time away counts for nothing, and watching the rest pays once.
TEST_F(RewardAdvertsOnScreenTest, TimeBehindTheAppInTheMiddleOfAnAdvertCountsForNothing) {
  Boot();
  for (double away : {150.0, 600.0}) {
    SCOPED_TRACE(away);
    const int before = record().prayAdTodayCount;
    if (away == 150.0) Pray();
    else PrayAgain();
    TestEngine().RunSeconds(kAdvertSeconds / 2);
    ombrix::Application::SetInBackground(true);
    TestEngine().RunSeconds(away);
    ombrix::Application::SetInBackground(false);
    EXPECT_TRUE(AdvertOnScreen());
    EXPECT_EQ(record().prayAdTodayCount, before);
    TestEngine().RunSeconds(kAdvertSeconds / 2 + 0.2);
    TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
    TestEngine().RunSeconds(AdManager::Instance()->rewardGraceSeconds + 0.5);
    EXPECT_EQ(record().prayAdTodayCount, before + 1);
    EXPECT_FALSE(AdManager::Instance()->IsShowingAd());
    EXPECT_THAT(Toast(), ::testing::Not(::testing::HasSubstr(Said(AdManager::MSG_CLOSED_EARLY))));
  }
}

// A reward verified on a server comes seconds after the close: the controls say it is being confirmed
// meanwhile, the player is told after the grace that the advert was not finished, and the late reward
// still pays, once, with a word that it arrived.
TEST_F(RewardAdvertsOnScreenTest, ARewardEightSecondsAfterTheCloseStillPaysAndSaysItArrived) {
  SimControl::SetCloseBeforeReward(true);
  SimControl::SetRewardAfterCloseMillis(8000);
  Boot();
  Pray();
  TestEngine().RunSeconds(kAdvertSeconds + 0.2);
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(3);
  TapOn("PrayButton");
  TestEngine().RunFrames(2);
  auto* label = ombrix::GameObject::Find("QiyuanPrayButtonLabel");
  ASSERT_TRUE(label);
  auto* caption = label->GetComponent<ombrix::Text>();
  EXPECT_EQ(caption->text(), Said(AdManager::LABEL_CONFIRMING));
  ASSERT_TRUE(ombrix::GameObject::Find("QiyuanPrayButton")->GetComponent<ombrix::Button>()->Press());
  TestEngine().RunFrames(2);
  EXPECT_THAT(Toast(), ::testing::HasSubstr(Said(AdManager::MSG_CONFIRMING)));
  EXPECT_THAT(Toast(), ::testing::Not(::testing::HasSubstr(Said(AdManager::MSG_ANOTHER_SHOWING))));
  TestEngine().RunSeconds(AdManager::Instance()->rewardGraceSeconds);
  EXPECT_THAT(Toast(), ::testing::HasSubstr(Said(AdManager::MSG_CLOSED_EARLY)));
  EXPECT_EQ(record().prayAdTodayCount, 0);
  TapOn("PrayButton");  // the press above closed the panel
  EXPECT_EQ(caption->text(), Said(QiyuanPanel::PRAY_CAPTION));
  TestEngine().RunSeconds(6);
  EXPECT_EQ(record().prayAdTodayCount, 1);
  EXPECT_THAT(Toast(), ::testing::HasSubstr(Said(AdManager::MSG_LATE_REWARD)));
  EXPECT_GT(record().prayBuffRemainTime, 3590.0f);
}

TEST_F(RewardAdvertsOnScreenTest, TheBackKeyClosesTheInspectorOverTheAdvertBeforeItSkipsTheAdvert) {
  Boot();
  Pray();
  TestEngine().RunSeconds(0.6);
  auto back = [] {
    ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::Escape);
    TestEngine().RunFrames(3);
  };
  ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::F2);
  TestEngine().RunFrames(1);
  auto* inspector = ombrix::GameObject::Find(tools::AdInspector::ObjectName)->GetComponent<tools::AdInspector>();
  ASSERT_TRUE(inspector->isOpen());
  back();
  EXPECT_FALSE(inspector->isOpen());
  EXPECT_TRUE(AdvertOnScreen());
  EXPECT_EQ(SimControl::EventCount("skip"), 0);
  back();
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_EQ(SimControl::EventCount("skip"), 1);
}

TEST_F(RewardAdvertsOnScreenTest, ThePrayPanelOpenedAgainDuringItsAdvertLeavesItRunningAndPaid) {
  Boot();
  Pray();
  // The panel opened again (a script can press its opener under the advert): its fresh advert request
  // leaves the one on screen alone, and its pray control is not pressable.
  ASSERT_TRUE(ombrix::GameObject::Find("PrayButton")->GetComponent<ombrix::Button>()->Press());
  TestEngine().RunFrames(3);
  EXPECT_FALSE(ombrix::GameObject::Find("QiyuanPrayButton")->GetComponent<ombrix::Button>()->IsInteractable());
  EXPECT_TRUE(AdvertOnScreen());
  TestEngine().RunSeconds(kAdvertSeconds + 0.2);
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(3);
  EXPECT_EQ(record().prayAdTodayCount, 1);
}

TEST_F(RewardAdvertsOnScreenTest, TheOfflineClaimDuringTheDoublingAdvertNeitherPaysTwiceNorLosesTheDouble) {
  Boot();
  const auto doubled = ConfigManager::Instance()->AddPlayerExp(1, 0, 224);
  TapOn("OfflineDoubleButton");
  ASSERT_TRUE(AdvertOnScreen());
  TapOn("OfflineClaimButton");           // under the advert: the advert takes it
  OffLineManager::Instance()->ClaimNormal();  // and the claim itself waits for the advert
  EXPECT_EQ(record().exp, 0);
  EXPECT_EQ(OffLineManager::Instance()->PendingOfflineExp(), 112);
  TestEngine().RunSeconds(kAdvertSeconds + 0.2);
  TapOn(velmora::simulated::SimulatedAdOverlay::kCloseButtonName);
  TestEngine().RunFrames(3);
  EXPECT_EQ(record().lv, doubled.newLevel);
  EXPECT_EQ(record().exp, doubled.newExp);
  EXPECT_THAT(Toast(), ::testing::HasSubstr("获得经验 224"));
  OffLineManager::Instance()->ClaimNormal();
  EXPECT_EQ(record().exp, doubled.newExp);
}

}  // namespace
}  // namespace dreamweave::testing
