// The pray buff: the day rollover to a later date that clears the count and the buff (a date behind the
// stored one keeps them), the daily limit, the reward of a verified pray advert, the panel's labels and
// its time format.
#include "game/ui/panels/qiyuan_panel.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "game/battle/player_attack.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/string_table.h"
#include "reward_world.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Checks the pray advert's daily count, the buff time it pays and the labels that show both. The
// start-up and the opening of the panel compare the saved date with the local day, and any
// difference clears the count and the buff. A paid pray takes three steps in order: opening the
// panel requests a fresh advert, the click shows it and hides the panel, and the verified reward
// adds 3600 s and one to the count.
constexpr const char* kRollover = "祈愿：检测跨天，重置今日祈愿次数";

TEST(SecondToHMSTest, WholeHoursMinutesAndSecondsZeroPadded) {
  struct {
    float seconds;
    const char* expected;
  } cases[] = {
      {7325.4f, "02:02:05"}, {3600, "01:00:00"},   {3599.99f, "00:59:59"},
      {0.5f, "00:00:00"},    {36000, "10:00:00"},  {360000, "100:00:00"},
      {1e30f, "2147483647:44:00"},  // the hours saturate, never undefined
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(QiyuanPanel::SecondToHMS(c.seconds), c.expected);
  }
}

// One format for the buff's time on every screen: the panel, the reward's toast and the rollover's.
TEST(SecondToHMSTest, TheBuffTimeReadsTheSameEverywhere) {
  struct {
    float seconds;
    const char* expected;
  } cases[] = {
      {3600, "契约buff剩余：01:00:00"}, {3590.2f, "契约buff剩余：00:59:50"}, {0.5f, "契约buff剩余：00:00:00"},
      {0, "当前无祈愿buff"},           {-1, "当前无祈愿buff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(QiyuanPanel::BuffTimeText(c.seconds), c.expected);
  }
}

TEST(SecondToHMSTest, InEnglishTheBuffTimeHasItsOwnOneFormat) {
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  EXPECT_EQ(QiyuanPanel::BuffTimeText(3590.2f), "Pact buff: 00:59:50 left");
  EXPECT_EQ(QiyuanPanel::BuffTimeText(0), "No pact buff");
  ombrix::StringTable::Reset();
}

class PrayBuffTest : public RewardWorld {
 protected:
  void BootWith(std::int32_t count, float buff, std::int32_t lastDate = kToday) {
    // Last seen now means no time away, so no offline reward is pending in these tests. The date
    // defaults to today, which keeps the start-up from clearing the values set here.
    SaveData r = PlayedRecord(Now());
    r.prayAdTodayCount = count;
    r.prayBuffRemainTime = buff;
    r.prayAdLastDate = lastDate;
    savedRecord = r;
    Boot();
  }
  std::string RemainLabel() { return pray->txtRemainCount->text(); }
  std::string BuffLabel() { return pray->txtBuffTime->text(); }
  void Open() {
    pray->OpenPanel_OnClick();
    Frames(1);
  }
};

TEST_F(PrayBuffTest, ANewRecordRollsOverAtStartUp) {
  // No record is saved first, so the new one carries no date of today and the start-up's check
  // must roll it over and write the date to the file.
  Boot();
  EXPECT_THAT(TakeLog(), Contains(kRollover));
  EXPECT_EQ(FileRecord().prayAdLastDate, kToday);
  EXPECT_EQ(FileRecord().prayAdTodayCount, 0);
}

TEST_F(PrayBuffTest, TheSameDayChangesNothing) {
  BootWith(4, 120);
  EXPECT_THAT(TakeLog(), Not(Contains(kRollover)));
  EXPECT_EQ(record().prayAdTodayCount, 4);
  EXPECT_EQ(record().prayBuffRemainTime, 120);
}

TEST_F(PrayBuffTest, ALaterDateEndsTheDayAndItsBuff) {
  clock->Set(Noon());
  BootWith(7, 500);
  clock->Advance(std::chrono::hours(16));  // the next local day
  // A running buff keeps running until the next day check; opening the panel makes one.
  Frames(1);
  EXPECT_EQ(record().prayAdTodayCount, 7);
  TakeLog();
  Open();
  EXPECT_THAT(TakeLog(), Contains(kRollover));
  EXPECT_EQ(FileRecord().prayAdTodayCount, 0);
  EXPECT_EQ(FileRecord().prayBuffRemainTime, 0);
  EXPECT_GT(FileRecord().prayAdLastDate, kToday);
  EXPECT_EQ(BuffLabel(), "当前无祈愿buff");
}

// A clock set back (a trip west, a tester's run with a moved clock before a normal one) takes nothing
// the player bought and gives no adverts back: the day ends only when the date passes the stored one.
TEST_F(PrayBuffTest, ADateBehindTheStoredOneKeepsTheBuffTheCountAndTheDateAndIsLoggedOnce) {
  clock->Set(Noon());
  BootWith(7, 500);
  clock->Advance(std::chrono::hours(-24));
  TakeLog();
  Open();
  EXPECT_TRUE(pray->CanWatchPrayAd());
  Open();
  const auto log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "祈愿：当前日期20261221早于记录的日期20261222，不算跨天，保留今日契约次数与buff"), 1);
  EXPECT_THAT(log, Not(Contains(kRollover)));
  EXPECT_EQ(record().prayAdTodayCount, 7);
  EXPECT_EQ(record().prayBuffRemainTime, 500);
  EXPECT_EQ(record().prayAdLastDate, kToday);
  EXPECT_EQ(RemainLabel(), "今日剩余契约次数：3/10");
  // Back on the stored day nothing changes either; the day after it is a new day.
  clock->Advance(std::chrono::hours(24));
  Open();
  EXPECT_EQ(record().prayAdTodayCount, 7);
  clock->Advance(std::chrono::hours(24));
  Open();
  EXPECT_EQ(FileRecord().prayAdTodayCount, 0);
  EXPECT_EQ(FileRecord().prayBuffRemainTime, 0);
}

TEST_F(PrayBuffTest, TheRolloverTellsThePlayerWhatItReset) {
  struct {
    std::int32_t count;
    float buff;
    std::vector<std::string> toasts;
  } cases[] = {
      {7, 7080, {"新的一天：契约buff已清零（清零前契约buff剩余：01:58:00）\n今日契约次数已恢复"}},
      {1, 0.2f, {"新的一天：契约buff已清零（清零前契约buff剩余：00:00:00）\n今日契约次数已恢复"}},
      {3, 0, {"新的一天：今日契约次数已恢复"}},
      {0, 0, {}},  // nothing was taken: nothing to say
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buff);
    RestartApp();
    clock->Set(Noon());
    BootWith(c.count, c.buff);
    auto* toastObject = ombrix::GameObject::Create("Toast");
    auto* toast = toastObject->AddComponent<ToastLabel>();
    toast->label = ombrix::GameObject::Create("ToastText", toastObject)->AddComponent<ombrix::Text>();
    clock->Advance(std::chrono::hours(24));
    game->CheckPrayAdDayReset();
    EXPECT_EQ(toast->messages(), c.toasts);
  }
}

TEST_F(PrayBuffTest, TheRolloverAlsoEndsTheAutomaticAttacksOfTheBuff) {
  BootWith(3, 500);
  // The small scene has no player, so one is made after the start-up and handed to the manager by
  // hand.
  auto* player = ombrix::GameObject::Create("Player")->AddComponent<PlayerAttack>();
  game->playerAttack = player;
  player->autoAttack = true;  // as the running buff set it
  clock->Advance(std::chrono::hours(24));
  game->CheckPrayAdDayReset();
  // Clearing the remaining time alone would leave this flag set, and the player would go on
  // attacking without a buff.
  EXPECT_FALSE(player->autoAttack);
}

TEST_F(PrayBuffTest, AVerifiedPrayAdvertAddsAnHourAndCountsIt) {
  // Nine used of ten leaves one, so this reward also brings the count exactly to the limit.
  BootWith(9, 0);
  Open();
  EXPECT_EQ(RemainLabel(), "今日剩余契约次数：1/10");
  EXPECT_EQ(BuffLabel(), "当前无祈愿buff");
  pray->OnClickPray();
  EXPECT_FALSE(pray->gameObject()->activeSelf());
  TakeLog();
  Reward(1, true);
  EXPECT_THAT(TakeLog(), Contains("契约广告观看完成，buff时长+1h"));
  EXPECT_EQ(FileRecord().prayAdTodayCount, 10);
  EXPECT_EQ(FileRecord().prayBuffRemainTime, 3600);
  // The click hid the panel, so it is opened again to refresh the labels. The day is the same, so
  // this opening clears nothing.
  Open();
  EXPECT_EQ(RemainLabel(), "今日剩余契约次数：0/10");
  EXPECT_EQ(BuffLabel(), "契约buff剩余：01:00:00");
}

TEST_F(PrayBuffTest, AtTheDailyLimitThePrayControlOnlyLogs) {
  BootWith(10, 0);
  Open();
  TakeLog();
  pray->OnClickPray();
  EXPECT_THAT(TakeLog(), ElementsAre("今日契约次数用完"));
  // The limit is checked before any advert is shown, and the panel stays open.
  EXPECT_EQ(velmora.fake->ShowCalls().size(), 0u);
  EXPECT_TRUE(pray->gameObject()->activeSelf());
}

TEST_F(PrayBuffTest, TenRewardsInADayFromNothingGiveTenHours) {
  BootWith(0, 0);
  for (int i = 0; i < 10; ++i) {
    // Needed in every round: the click closes the panel, and opening it requests the advert the
    // next click shows.
    Open();
    pray->OnClickPray();
    Reward(1, true);
  }
  Open();
  EXPECT_EQ(record().prayAdTodayCount, 10);
  // Ten times 3600 s, compared exactly although frames run between the rewards: nothing in this
  // small scene runs the buff down.
  EXPECT_EQ(record().prayBuffRemainTime, 36000);
  EXPECT_EQ(BuffLabel(), "契约buff剩余：10:00:00");
}

TEST_F(PrayBuffTest, AMissingOrUnverifiedAdvertGivesNothing) {
  BootWith(2, 0);
  // Opening drops the loaded pray advert and requests a new one; a click before it arrives finds none.
  velmora.fake->SetReportMode(velmora::testing::VelmoraFakeReportMode::Manual);
  Open();
  TakeLog();
  pray->OnClickPray();
  EXPECT_THAT(TakeLog(), ElementsAre("广告type:1未加载，先加载"));
  EXPECT_FALSE(pray->gameObject()->activeSelf());
  // The advert arrives after the click found none. That click is not remembered, so even a
  // verified reward must leave the count at 2.
  velmora.fake->CompletePending();
  Reward(1, true);
  EXPECT_EQ(record().prayAdTodayCount, 2);

  // Loads are reported at once again, so this time the click finds an advert and the unverified
  // reward is the one reason for no payment.
  velmora.fake->SetReportMode(velmora::testing::VelmoraFakeReportMode::Inline);
  Open();
  pray->OnClickPray();
  Reward(1, false);
  EXPECT_EQ(record().prayAdTodayCount, 2);
  EXPECT_EQ(record().prayBuffRemainTime, 0);
}

}  // namespace
}  // namespace dreamweave::testing
