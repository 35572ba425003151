// The rewarded-advert features as the game scene ships them: the pray button in the feature row opens
// the pray panel whose control pays an hour of buff after a verified advert, and the offline popup's
// controls claim once (also by closing it) or twice through the doubling advert.
#include "game/scenes/reward_features.h"

#include <gmock/gmock.h>

#include "game/ui/panels/toast_label.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/string_table.h"
#include "scenes/game_scene_world.h"

namespace dreamweave::testing {
namespace {

using RewardFeaturesTest = GameSceneWorld;

TEST_F(RewardFeaturesTest, ThePrayButtonOpensThePanelAndAVerifiedAdvertAddsAnHour) {
  BootGame(PlayedRecord(Now()));
  Click("PrayButton");
  EXPECT_TRUE(Shown("QiyuanPanel"));
  Click("QiyuanPrayButton");
  EXPECT_FALSE(Shown("QiyuanPanel"));
  ASSERT_EQ(velmora.fake->ShowCalls().size(), 1u);
  Reward(1, true);
  EXPECT_EQ(FileRecord().prayAdTodayCount, 1);
  EXPECT_GT(FileRecord().prayBuffRemainTime, 3599.0f);  // counting down from the hour
  Click("PrayButton");
  Click("QiyuanCloseButton");
  EXPECT_FALSE(Shown("QiyuanPanel"));
}

TEST_F(RewardFeaturesTest, TheOfflinePopupShowsOnReturnAndDoublesThroughTheAdvert) {
  BootGame(PlayedRecord(Now() - 7200, 5));
  ASSERT_TRUE(Shown("OffLinePanel"));
  EXPECT_EQ(ombrix::GameObject::Find("OfflineExpText")->GetComponent<ombrix::Text>()->text(), "离线期间获得经验：112");
  const auto expected = ConfigManager::Instance()->AddPlayerExp(1, 0, 224);
  Click("OfflineDoubleButton");
  Reward(2, true);
  EXPECT_FALSE(Shown("OffLinePanel"));
  EXPECT_EQ(FileRecord().lv, expected.newLevel);
  EXPECT_EQ(FileRecord().exp, expected.newExp);
}

class RewardFeaturesLanguageTest : public RewardFeaturesTest {
 protected:
  void TearDown() override {
    ombrix::StringTable::Reset();
    RewardFeaturesTest::TearDown();
  }
  std::string TextOf(const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    return object ? object->GetComponent<ombrix::Text>()->text() : "<none>";
  }
};

// The popup's and the panel's texts with values follow a change of language at once, not a frame
// later, and a count in English groups its thousands.
TEST_F(RewardFeaturesLanguageTest, TheOpenPopupAndThePrayPanelFollowAChangeOfLanguage) {
  BootGame(PlayedRecord(Now() - 30 * 3600, 60));  // away past the 8 hours that earn
  ASSERT_TRUE(Shown("OffLinePanel"));
  EXPECT_EQ(TextOf("OfflineExpText"), "离线期间获得经验：14143");
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  EXPECT_EQ(TextOf("OffLinePanelTitle"), "Offline Rewards");
  EXPECT_EQ(TextOf("OfflineAwayText"), "Away for 1 day 6 hours");
  EXPECT_EQ(TextOf("OfflineInfo"), "Rewards count up to 8 hours");
  EXPECT_EQ(TextOf("OfflineExpText"), "EXP earned: 14,143");
  EXPECT_EQ(TextOf("OfflineDoubleText"), "Watch an ad for double: 28,286");
  EXPECT_EQ(TextOf("OfflineClaimButtonLabel"), "Claim");
  EXPECT_EQ(TextOf("OfflineDoubleButtonLabel"), "Claim x2");
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("zh"));
  EXPECT_EQ(TextOf("OfflineAwayText"), "你离开了1天6小时");
  EXPECT_EQ(TextOf("OfflineExpText"), "离线期间获得经验：14143");
  EXPECT_EQ(TextOf("OfflineDoubleButtonLabel"), "双倍领取");

  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  Click("OfflineClaimButton");
  EXPECT_THAT(ToastLabel::Current()->messages(),
              ::testing::Contains("Offline: +14,143 EXP for 1 day 6 hours"));
  Click("PrayButton");
  EXPECT_EQ(TextOf("QiyuanRemainCount"), "Pacts left today: 10/10");
  EXPECT_EQ(TextOf("QiyuanBuffTime"), "No pact buff");
  EXPECT_EQ(TextOf("QiyuanPrayButtonLabel"), "Watch ad: Pact");
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("zh"));
  EXPECT_EQ(TextOf("QiyuanRemainCount"), "今日剩余契约次数：10/10");
  EXPECT_EQ(TextOf("QiyuanBuffTime"), "当前无祈愿buff");
  EXPECT_EQ(TextOf("QiyuanPrayButtonLabel"), "看广告得契约");
  EXPECT_EQ(TextOf("QiyuanPanelTitle"), "契约");
}

TEST_F(RewardFeaturesTest, ClosingTheOfflinePopupClaimsOnce) {
  BootGame(PlayedRecord(Now() - 7200, 5));
  const auto expected = ConfigManager::Instance()->AddPlayerExp(1, 0, 112);
  Click("OfflineCloseButton");
  EXPECT_FALSE(Shown("OffLinePanel"));
  EXPECT_EQ(FileRecord().lv, expected.newLevel);
  EXPECT_EQ(FileRecord().exp, expected.newExp);
}

// The back key closes the topmost card through its close control; a tap beside a card closes it too,
// except the offline popup's, where it would give up the doubling advert. Neither is a battle tap.
TEST_F(RewardFeaturesTest, TheBackKeyAndATapBesideACardCloseItWhereThatLosesNothing) {
  BootGame(PlayedRecord(Now() - 7200, 5));
  const auto claimed = ConfigManager::Instance()->AddPlayerExp(1, 0, 112);
  const std::int64_t enemyHp = save->saveData().enemyHp;
  auto tapBeside = [this] {  // above every card, on the dimming layer
    ombrix::Input::QueuePointerDown({540, 1800});
    ombrix::Input::QueuePointerUp({540, 1800});
    Frames(30);
  };
  auto back = [this] {
    ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::Escape);
    Frames(1);
  };
  tapBeside();
  EXPECT_TRUE(Shown("OffLinePanel"));
  back();
  EXPECT_FALSE(Shown("OffLinePanel"));
  EXPECT_EQ(FileRecord().exp, claimed.newExp);  // as 关闭 claims
  Click("GiftCodeButton");
  tapBeside();
  EXPECT_FALSE(Shown("GGPanel"));
  Click("PrayButton");
  back();
  EXPECT_FALSE(Shown("QiyuanPanel"));
  back();  // nothing left to close
  EXPECT_EQ(save->saveData().enemyHp, enemyHp);
}

// Every control that hides its own card, pressed through the pointer as a player presses it: the press
// is the control's, so the fight behind the card (enemy health, the player's health) is untouched.
TEST_F(RewardFeaturesTest, ControlsThatCloseTheirCardAreNeverBattleTaps) {
  struct {
    const char* open;  // null: the offline popup, shown on return
    const char* control;
    const char* card;
  } cases[] = {
      {"GiftCodeButton", "GGCloseButton", "GGPanel"},
      {"PrayButton", "QiyuanCloseButton", "QiyuanPanel"},
      {"PrayButton", "QiyuanPrayButton", "QiyuanPanel"},
      {"DreamWeaveButton", "DreamWeaveCloseButton", "DreamWeavePanel"},
      {"DreamOrnamentButton", "DreamOrnamentCloseButton", "DreamOrnamentPanel"},
      {"SettingButton", "SettingCloseButton", "SettingPanel"},
      {nullptr, "OfflineClaimButton", "OffLinePanel"},
      {nullptr, "OfflineCloseButton", "OffLinePanel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    Restart();
    BootGame(PlayedRecord(c.open ? Now() : Now() - 7200));
    if (c.open) Click(c.open);
    ASSERT_TRUE(Shown(c.card));
    const SaveData before = save->saveData();
    Click(c.control);
    Frames(30);  // past the attack's impact, had there been one
    EXPECT_FALSE(Shown(c.card));
    EXPECT_EQ(save->saveData().enemyHp, before.enemyHp);
    EXPECT_EQ(save->saveData().healthValue, before.healthValue);
    EXPECT_EQ(save->saveData().dieCount, before.dieCount);
  }
}

}  // namespace
}  // namespace dreamweave::testing
