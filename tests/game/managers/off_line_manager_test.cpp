// Offline rewards: the experience of the time away (rate, cap, floor), the clock going back, a new
// record, huge stamps, the single and the doubled claim through the advert, and the stamp refresh.
#include "game/managers/off_line_manager.h"

#include <gmock/gmock.h>

#include <limits>

#include "reward_world.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Checks how time away becomes pending experience and how that is claimed, once or doubled through
// an advert. The formula is tested alone as a table; the fixture tests save a record with a chosen
// last-seen stamp, start the game on it and compare the pending amount, the popup, the log and the
// save file. The wall clock is manual and stands still unless a test moves it, so stamps are
// compared exactly. Adverts go through the fake native side, where Reward plays the held one to
// its end.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The result is seconds / killSec * stageExp * rate, rounded down: 7200 s at 3600 s a kill is 2
// kills, times 100 experience and 0.5 gives 100.
TEST(OfflineExpTest, PaysTheRateOfAKillPerSecondFloored) {
  struct {
    std::int64_t seconds, stageExp;
    float killSec, rate;
    std::int64_t expected;
  } cases[] = {
      {7200, 100, 3600, 0.5f, 100},
      {3600, 100, 3600, 0.5f, 50},
      {8 * 3600, 100, 3600, 0.5f, 400},
      {3600, 1, 3600, 0.5f, 0},  // 0.5 floored
      {3600, 7, 3600, 0.5f, 3},  // 3.5 floored
      {0, 100, 3600, 0.5f, 0},
      {kMax, kMax, 1, 1, kMax},  // saturates
      {3600, 100, 0, 0.5f, 0},   // an infinite rate pays nothing
      {3600, 0, 0, 0.5f, 0},     // nor an undefined one
      {3600, 100, 3600, -1, 0},  // nor a negative one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.stageExp);
    EXPECT_EQ(OffLineManager::OfflineExp(c.seconds, c.stageExp, c.killSec, c.rate), c.expected);
  }
}

class OffLineManagerTest : public RewardWorld {
 protected:
  // The shipped stage 5 gives 112 experience a kill: 56 an hour away.
  void BootAway(std::int64_t lastSeen, std::int32_t stage = 5) {
    // Must be set before Boot, which writes it to the save file before it creates the managers
    // that read it. The start-up runs inside Boot, so the pending amount is ready when this
    // returns.
    savedRecord = PlayedRecord(lastSeen, stage);
    Boot();
  }
  // Counts the load requests for the doubling advert. Advert kinds count from 1 and kSlots from 0,
  // so kind 2 is kSlots[1].
  int DoubleLoads() {
    int n = 0;
    for (const auto& call : velmora.fake->LoadCalls()) n += call.request->SpaceId() == kSlots[1];
    return n;
  }
};

TEST_F(OffLineManagerTest, TimeAwayBecomesPendingExperienceOnTheShownPopupWithAFreshDoublingAdvert) {
  const std::int64_t now = Now();
  BootAway(now - 7200);
  EXPECT_EQ(OffLineManager::Instance(), offline);
  EXPECT_EQ(offline->PendingOfflineExp(), 112);
  EXPECT_TRUE(popup->activeSelf());
  // The stamp moves to now at the start-up itself, before any claim, so another start does not
  // measure the same two hours again.
  EXPECT_EQ(FileRecord().lastOfflineTimeStamp, now);
  EXPECT_EQ(DoubleLoads(), 3);  // the preload, then the popup's own request at each of its two refreshes
}

// The amounts follow from 56 an hour: 60 s is worth about 0.93, floored to 0, and the cap of 8
// hours gives 448 however old the stamp is.
TEST_F(OffLineManagerTest, EdgesOfTheTimeAwayPayNothingButStillMoveTheStampToNow) {
  const std::int64_t now = Now();
  struct {
    const char* why;
    std::int64_t lastSeen;
    std::int64_t expected;
  } cases[] = {
      {"a new record", 0, 0},
      {"a negative stamp", -5, 0},
      {"the clock moved back a day", now + 86400, 0},
      {"a stamp far in the future", kMax, 0},
      {"less than one experience's worth", now - 60, 0},
      {"the oldest stamp: capped at 8 hours", 1, 448},
      {"just past the cap", now - 8 * 3600 - 1, 448},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case needs new managers, since the stamp is measured at start-up. The clock is not
    // moved, so the now taken above stays valid for all cases.
    RestartApp();
    BootAway(c.lastSeen);
    EXPECT_EQ(offline->PendingOfflineExp(), c.expected);
    EXPECT_EQ(popup->activeSelf(), c.expected > 0);
    EXPECT_EQ(FileRecord().lastOfflineTimeStamp, now);
  }
}

TEST_F(OffLineManagerTest, NoPendingExperienceRequestsNoDoublingAdvert) {
  BootAway(Now() - 60);
  EXPECT_EQ(DoubleLoads(), 1);  // the preload only
}

TEST_F(OffLineManagerTest, ClaimingOnceAddsThroughTheLevellingAndLogsTheLevelUps) {
  BootAway(Now() - 8 * 3600, 20);
  const std::int64_t pending = offline->PendingOfflineExp();
  ASSERT_GT(pending, 12 + 34);  // at least two levels of the shipped table
  // PlayedRecord starts at level 1 with no experience, hence the 1 and 0. Taking the expected
  // result from the shared levelling keeps the test valid when the level table changes.
  const auto expected = ConfigManager::Instance()->AddPlayerExp(1, 0, pending);
  // Empties the log of the start-up's lines, so that the match below can come only from the claim.
  TakeLog();
  offline->ClaimNormal();
  EXPECT_EQ(FileRecord().lv, expected.newLevel);
  EXPECT_EQ(FileRecord().exp, expected.newExp);
  EXPECT_EQ(offline->PendingOfflineExp(), 0);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_THAT(TakeLog(), Contains(FormatText("离线领取，一共升了 {0} 级，当前等级:{1}", expected.levelUpCount, expected.newLevel)));
  offline->ClaimNormal();  // nothing left
  EXPECT_EQ(FileRecord().lv, expected.newLevel);
}

TEST_F(OffLineManagerTest, AVerifiedDoublingAdvertClaimsTwiceThePendingExperience) {
  BootAway(Now() - 7200);
  // 224 is twice the 112 pending for two hours. It is added in one step from level 1, as the claim
  // must do.
  const auto expected = ConfigManager::Instance()->AddPlayerExp(1, 0, 224);
  offline->OnClick_DoubleOfflineExp();
  EXPECT_TRUE(popup->activeSelf());  // up while the advert plays
  EXPECT_EQ(velmora.fake->ShowCalls().size(), 1u);
  TakeLog();
  // Kind 2 is the doubling advert. The payment hangs on this verified reward, not on the click,
  // which is why the popup was still up above.
  Reward(2, true);
  EXPECT_EQ(FileRecord().lv, expected.newLevel);
  EXPECT_EQ(FileRecord().exp, expected.newExp);
  EXPECT_EQ(offline->PendingOfflineExp(), 0);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_THAT(TakeLog(), Contains(FormatText("广告双倍领取，一共升了 {0} 级，当前等级:{1}", expected.levelUpCount, expected.newLevel)));
  EXPECT_TRUE(offline->gameObject()->activeSelf());  // its tick keeps the stamp current
}

TEST_F(OffLineManagerTest, AnUnrewardedOrMissingAdvertLeavesTheOfferToClaimOnce) {
  BootAway(Now() - 7200);
  offline->OnClick_DoubleOfflineExp();
  // The advert is shown and closed but its reward is not verified: the 112 must stay pending and
  // nothing may reach the record.
  Reward(2, false);
  EXPECT_EQ(offline->PendingOfflineExp(), 112);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(FileRecord().exp, 0);

  // In Manual mode a load is not reported until the test completes it, so the request below leaves
  // kind 2 without an advert to show.
  velmora.fake->SetReportMode(velmora::testing::VelmoraFakeReportMode::Manual);
  ads->LoadRewardAd(2);  // the doubling advert has not arrived yet
  offline->OnClick_DoubleOfflineExp();
  EXPECT_TRUE(popup->activeSelf());
  offline->ClaimNormal();
  EXPECT_EQ(offline->PendingOfflineExp(), 0);
  // The plain claim pays 112, not 224: the two failed attempts at doubling neither used up the
  // offer nor raised it.
  EXPECT_EQ(FileRecord().lv, ConfigManager::Instance()->AddPlayerExp(1, 0, 112).newLevel);
}

TEST_F(OffLineManagerTest, ADoubleRequestWithNothingPendingOnlyLogs) {
  BootAway(Now() - 60);
  TakeLog();
  offline->OnClick_DoubleOfflineExp();
  // Exactly one line is expected, so the start-up's lines had to be taken first.
  EXPECT_THAT(TakeLog(), ElementsAre("没有离线经验可以领取"));
  EXPECT_EQ(velmora.fake->ShowCalls().size(), 0u);
}

TEST_F(OffLineManagerTest, TheStampIsWrittenEveryTenSecondsOfPlayNotEveryFrame) {
  BootAway(Now() - 60);
  const std::int64_t start = Now();
  // The clock and the frames are moved separately: frames of 1/60 s drive the ten-second interval,
  // while the clock supplies the value of the stamp. Nine seconds of frames stay below the
  // interval.
  clock->Advance(std::chrono::seconds(9));
  Frames(9 * 60);
  EXPECT_EQ(FileRecord().lastOfflineTimeStamp, start);
  clock->Advance(std::chrono::seconds(2));
  Frames(2 * 60);
  // The interval ends at ten seconds of frames, but the clock was already moved to 11 s before
  // they ran, hence 11 and not 10.
  EXPECT_EQ(FileRecord().lastOfflineTimeStamp, start + 11);
}

TEST_F(OffLineManagerTest, WithoutAPopupTheRewardIsStillMeasured) {
  // Has to precede Boot, which then leaves offlinePanel unset. The popup's refreshes make the
  // further doubling requests, so the preload stays the one load.
  withPopup = false;
  BootAway(Now() - 3600);
  EXPECT_EQ(offline->PendingOfflineExp(), 56);
  EXPECT_EQ(DoubleLoads(), 1);
}

}  // namespace
}  // namespace dreamweave::testing
