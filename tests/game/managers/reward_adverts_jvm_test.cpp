// The game's rewarded adverts end to end through the Android bridge, the JVM (-Xcheck:jni) and the
// simulated advertising library, as the desktop program runs them: the doubled offline claim and a pray
// advert paid only when the library verifies its reward. The library's clock follows the engine's frames.
#include <gmock/gmock.h>

#include <chrono>

#include "game/data/save_data_json.h"
#include "game/managers/ad_manager.h"
#include "game/managers/config_manager.h"
#include "game/managers/off_line_manager.h"
#include "game/managers/save_manager.h"
#include "game/scenes/game_scene.h"
#include "game/settings/deployment_settings.h"
#include "game_test_support.h"
#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/event_system.h"
#include "velmora_android_test_support.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using velmora::testing::SimControl;
using velmora::testing::TestEngine;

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

  TempFolder data;
  std::shared_ptr<ombrix::ManualWallClock> clock = std::make_shared<ombrix::ManualWallClock>(
      ombrix::UtcTime{} + std::chrono::seconds(1797926400), std::chrono::hours(8));
};

TEST_F(RewardAdvertsJvmTest, TheDoubledOfflineClaimAndAVerifiedPrayAdvertPayThroughTheSimulatedLibrary) {
  SaveData r;
  r.attackValue = 25;
  r.healthValue = 10;
  r.lv = 1;
  r.enemyLevel = 5;  // 112 experience a kill: 112 for two hours away
  r.enemyHp = r.enemyMaxHp = 1'000'000;
  r.saveVersion = 1;
  r.lastOfflineTimeStamp = ombrix::WallClock::UnixSeconds() - 7200;
  r.prayAdLastDate = 20261222;
  WriteText(data.path() / "SaveData.json", SerializeSaveData(SaveDataWrapper{r}));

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

}  // namespace
}  // namespace dreamweave::testing
