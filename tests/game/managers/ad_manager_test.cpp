// The reward advert manager against the fake native side: the configuration and the three preloads, the
// reward action run only on a verified reward, the reloads, the refusals and the advert lifetimes.
#include "game/managers/ad_manager.h"
#include "game/managers/config_manager.h"

#include <gmock/gmock.h>

#include "ombrix/core/app_lifecycle.h"
#include "ombrix/core/string_table.h"
#include "reward_world.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using velmora::testing::VelmoraFakeReportMode;

// What the player reads for a message key.
std::string Said(const char* key) { return ombrix::StringTable::Get(key); }

// Drives the reward advert manager through the fake native layer and compares three records of
// each step: the calls the layer received, the exact log lines and the player's messages. A test
// boots the scene, which asks for one advert per kind, then shows, rewards or closes an advert and
// checks which handles were destroyed and which is held now. With the fake in manual mode a
// request stays unanswered until CompletePending, which opens the time between request and answer
// to checks. Setting that mode before or after Boot decides whether the initialisation and the
// preloads wait too.
class AdManagerTest : public RewardWorld {
 protected:
  // The kind's requests so far, by slot id.
  int LoadsOf(std::int32_t type) {
    int n = 0;
    // Kinds count from 1 and kSlots from 0, hence type - 1; the type must be 1 to 3. Each
    // comparison adds 0 or 1.
    for (const auto& call : velmora.fake->LoadCalls()) n += call.request->SpaceId() == kSlots[type - 1];
    return n;
  }
  // Boots the scene with the player's messages recorded.
  void BootTold() {
    Boot();
    // Set after the boot, so told holds only messages raised later than the start-up.
    ads->toast = [this](const std::string& message) { told.push_back(message); };
  }
  int rewards = 0;
  std::function<void()> countReward = [this] { ++rewards; };
  std::vector<std::string> told;
};

TEST_F(AdManagerTest, StartUpConfiguresTheLayerAndPreloadsOneAdvertOfEachKind) {
  Boot();
  auto log = TakeLog();
  ASSERT_EQ(velmora.fake->InitCalls().size(), 1u);
  const auto config = velmora::VelmoraAdManager::CurrentConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->MediaId(), 1000421);
  EXPECT_EQ(config->MediaName(), "织梦测试");
  EXPECT_EQ(config->MediaKey(), kMediaKey);
  EXPECT_EQ(config->GameChannel(), "store2");
  EXPECT_EQ(config->SubChannel(), "release");
  EXPECT_EQ(config->MediaVersion(), "1");
  EXPECT_EQ(config->PlatformClientId(), "Client0Id0Of0Tests");
  EXPECT_TRUE(config->DebugEnabled());
  EXPECT_TRUE(config->ShakeEnabled());

  const auto loads = velmora.fake->LoadCalls();
  ASSERT_EQ(loads.size(), 3u);
  const char* names[] = {"祈愿次数", "双倍经验", "复活机会"};
  // The preloads are requested in kind order, so call i belongs to kind i + 1.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(loads[i].request->SpaceId(), kSlots[i]);
    EXPECT_EQ(loads[i].request->RewardName(), names[i]);
    EXPECT_EQ(loads[i].request->RewardAmount(), 1);
    EXPECT_EQ(loads[i].request->UserId(), "game_user");  // the device reports no identifier
    EXPECT_NE(HeldId(i + 1), "");
  }
  EXPECT_THAT(log, Contains("广告SDK初始化成功"));
  EXPECT_THAT(log, Contains("激励广告type:3 加载成功"));
  // The media key must not reach the log at all, so every line of the boot is searched, not just
  // the advert lines.
  for (const auto& line : log) EXPECT_THAT(line, Not(HasSubstr(kMediaKey)));
}

TEST_F(AdManagerTest, TheDeviceIdentifierIsTheUserId) {
  // Set before Boot because the preload requests made during the boot already carry the user id.
  ombrix::Application::SetDeviceUniqueIdentifier("device-7");
  Boot();
  EXPECT_EQ(velmora.fake->LoadCalls().at(0).request->UserId(), "device-7");
}

TEST_F(AdManagerTest, AnUnverifiedRewardPaysNothingAndTheCloseReplacesTheAdvert) {
  BootTold();
  const std::string first = HeldId(1);
  ASSERT_TRUE(ads->ShowRewardAd(1, countReward));
  TakeLog();
  Reward(1, false);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(ads->HasRewardCallback());
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_NOT_VERIFIED)));
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Contains(first));
  EXPECT_EQ(LoadsOf(1), 2);
  // The advert on screen is left to end; its close reloads the kind (no line about a deferred load).
  EXPECT_THAT(TakeLog(), ElementsAre("激励广告1 展示", "激励广告1 奖励回调，验证:False", "激励广告1 关闭",
                                     "激励广告type:1 加载成功"));

  // A verified reward of an advert this manager did not show runs nothing and only reloads.
  Reward(1, true);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(LoadsOf(1), 3);
}

// Native libraries report the reward and the close in either order, late, or not at all, and a phone
// pauses the game under every advert: every order pays a verified reward exactly once, says "closed
// early" only when no reward came within the grace (and that a late one arrived), never counts time
// behind the app, and leaves the kind with a fresh advert and no advert blocking the next show.
struct EventOrder {
  const char* name;
  // reward, unverified, close, uncovered (the layer: the advert left the screen), invalid (the bridge
  // reports the advert invalid), pause and resume (the game's Activity, as a phone reports it),
  // wait:S (S seconds pass), away:S (the app in the background for S seconds)
  std::vector<std::string> steps;
  int paid;
  std::vector<std::string> told;  // keys of the messages
  bool warned;  // the show ended by its time-out
};

void PrintTo(const EventOrder& order, std::ostream* out) { *out << order.name; }

const EventOrder kEventOrders[] = {
    {"RewardThenClose", {"reward", "close"}, 1, {}, false},
    {"CloseThenRewardWithinTheGrace", {"close", "wait:2.5", "reward"}, 1, {}, false},
    {"RewardEightSecondsAfterTheClose", {"close", "wait:8", "reward"}, 1,
     {AdManager::MSG_CLOSED_EARLY, AdManager::MSG_LATE_REWARD}, false},
    {"CloseOnly", {"close"}, 0, {AdManager::MSG_CLOSED_EARLY}, false},
    {"UnverifiedReward", {"unverified", "close"}, 0, {AdManager::MSG_NOT_VERIFIED}, false},
    {"UnverifiedRewardAfterTheClose", {"close", "wait:1", "unverified"}, 0, {AdManager::MSG_NOT_VERIFIED}, false},
    {"RewardWithoutClose", {"reward"}, 1, {}, true},
    {"InvalidWhilePlaying", {"invalid", "wait:30", "reward", "close"}, 1, {}, false},
    {"NoCloseAndNoReward", {}, 0, {AdManager::MSG_CLOSED_EARLY}, true},
    {"RewardThenUncoveredWithoutClose", {"reward", "uncovered"}, 1, {}, false},
    {"UncoveredWithoutReward", {"uncovered"}, 0, {AdManager::MSG_CLOSED_EARLY}, false},
    {"PhoneOrder", {"pause", "reward", "close", "resume"}, 1, {}, false},
    {"PhoneNoClose", {"pause", "wait:30", "reward", "resume"}, 1, {}, false},
    {"PhoneAwayTenMinutesMidAdvert", {"pause", "away:600", "reward", "close", "resume"}, 1, {}, false},
    {"BehindTheAppFor150Seconds", {"away:150", "reward", "close"}, 1, {}, false},
};

class AdManagerEventOrderTest : public AdManagerTest,
                                public ::testing::WithParamInterface<std::tuple<std::int32_t, EventOrder>> {};

TEST_P(AdManagerEventOrderTest, PaysAVerifiedRewardOnceAndFreesTheAdvertsAgain) {
  const auto& [type, order] = GetParam();
  using velmora::testing::VelmoraFakePlatformBridge;
  BootTold();
  const std::string shown = HeldId(type);
  ASSERT_TRUE(ads->ShowRewardAd(type, countReward));
  VelmoraFakePlatformBridge::SendEvent(shown, "show");
  Frames(1);
  for (const std::string& step : order.steps) {
    if (step == "reward" || step == "unverified")
      VelmoraFakePlatformBridge::SendRewardEvent(shown, step == "reward", 1);
    else if (step == "close" || step == "uncovered")
      VelmoraFakePlatformBridge::SendEvent(shown, step);
    else if (step == "invalid")
      velmora.fake->SetAdValid(false);
    else if (step == "pause" || step == "resume")
      ombrix::PostAppLifecycleEvent(step == "pause" ? ombrix::AppLifecycleEvent::Pause : ombrix::AppLifecycleEvent::Resume);
    else if (step.rfind("away:", 0) == 0) {
      ombrix::Application::SetInBackground(true);
      engine->RunSeconds(std::stod(step.substr(5)));
      ombrix::Application::SetInBackground(false);
    } else
      engine->RunSeconds(std::stod(step.substr(5)));
    Frames(1);
    // The advert stays until the show's outcome is known, so that a late reward still reaches it.
    if (ads->IsShowingAd()) {
      EXPECT_THAT(velmora.fake->DestroyedHandles(), Not(Contains(shown))) << step;
    }
  }
  velmora.fake->SetAdValid(true);
  engine->RunSeconds(ads->showTimeoutSeconds + ads->rewardGraceSeconds + 0.1);
  EXPECT_EQ(rewards, order.paid);
  std::vector<std::string> expectedTold;
  for (const std::string& key : order.told) expectedTold.push_back(Said(key.c_str()));
  EXPECT_EQ(told, expectedTold);
  EXPECT_FALSE(ads->IsShowingAd());
  EXPECT_FALSE(ads->HasRewardCallback());
  EXPECT_NE(HeldId(type), "");
  EXPECT_NE(HeldId(type), shown);
  const auto warning = FormatText("激励广告type:{0}已不在展示却未报告关闭，按关闭处理", type);
  EXPECT_EQ(Logged(TakeLog(), warning), order.warned);
  // An unpaid show keeps its advert for a late reward; the kind's next show lets it go.
  EXPECT_EQ(ads->AwaitsLateReward(type), told == std::vector<std::string>{Said(AdManager::MSG_CLOSED_EARLY)});
  EXPECT_TRUE(ads->ShowRewardAd(type, countReward));
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Contains(shown));
  EXPECT_FALSE(ads->AwaitsLateReward(type));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AdManagerEventOrderTest,
                         ::testing::Combine(::testing::Values(AdManager::TYPE_PRAY, AdManager::TYPE_DOUBLE_EXP,
                                                              AdManager::TYPE_REVIVE),
                                            ::testing::ValuesIn(kEventOrders)),
                         [](const auto& info) {
                           return std::string(std::get<1>(info.param).name) + "_Kind" +
                                  std::to_string(std::get<0>(info.param));
                         });

// A late reward pays only the show it belongs to: once the kind's next show has started, the old
// advert is gone, and the new show's own reward pays its own action.
TEST_F(AdManagerTest, ALateRewardPaysUntilTheKindsNextShowStarts) {
  BootTold();
  int first = 0, second = 0;
  const std::string old = HeldId(1);
  ASSERT_TRUE(ads->ShowRewardAd(1, [&] { ++first; }));
  velmora::testing::VelmoraFakePlatformBridge::SendEvent(old, "show");
  velmora::testing::VelmoraFakePlatformBridge::SendEvent(old, "close");
  engine->RunSeconds(ads->rewardGraceSeconds + 0.1);
  ASSERT_TRUE(ads->AwaitsLateReward(1));
  // Another kind's show leaves kind 1's late reward due.
  ASSERT_TRUE(ads->ShowRewardAd(2, countReward));
  Reward(2, true);
  EXPECT_TRUE(ads->AwaitsLateReward(1));
  const std::string fresh = HeldId(1);
  ASSERT_TRUE(ads->ShowRewardAd(1, [&] { ++second; }));
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Contains(old));
  velmora::testing::VelmoraFakePlatformBridge::SendRewardEvent(old, true, 1);  // too late: destroyed
  Reward(1, true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_CLOSED_EARLY)));
}

// The doubling advert's reward comes after the player, told it was not finished, took the single claim:
// the late reward pays the other half, so the watched advert still doubles the claim.
TEST_F(AdManagerTest, ALateDoublingRewardAfterASingleClaimPaysTheOtherHalf) {
  savedRecord = PlayedRecord(Now() - 7200, 5);  // 112 experience waiting
  BootTold();
  ASSERT_EQ(offline->PendingOfflineExp(), 112);
  const auto doubled = ConfigManager::Instance()->AddPlayerExp(1, 0, 224);
  const std::string id = HeldId(2);
  offline->OnClick_DoubleOfflineExp();
  velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "show");
  velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "close");
  engine->RunSeconds(ads->rewardGraceSeconds + 0.1);
  offline->ClaimNormal();
  EXPECT_EQ(offline->PendingOfflineExp(), 0);
  velmora::testing::VelmoraFakePlatformBridge::SendRewardEvent(id, true, 1);
  Frames(1);
  EXPECT_EQ(record().lv, doubled.newLevel);
  EXPECT_EQ(record().exp, doubled.newExp);
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_CLOSED_EARLY), Said(AdManager::MSG_LATE_REWARD)));
  // Paid once: a second reward event of the advert pays nothing more.
  velmora::testing::VelmoraFakePlatformBridge::SendRewardEvent(id, true, 1);
  Frames(1);
  EXPECT_EQ(record().exp, doubled.newExp);
}

// While a gone advert's reward is being confirmed nothing plays: the player is told so, not "playing",
// and a reload asked meanwhile is logged once, where it waits.
TEST_F(AdManagerTest, DuringTheGraceTheMessagesSayTheRewardIsBeingConfirmed) {
  BootTold();
  const std::string id = HeldId(1);
  ASSERT_TRUE(ads->ShowRewardAd(1, countReward));
  velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "show");
  Frames(1);
  TakeLog();
  for (int i = 0; i < 2; ++i) ads->LoadRewardAd(1);
  EXPECT_THAT(TakeLog(), ElementsAre("激励广告type:1正在播放，播放结束后再加载"));
  EXPECT_FALSE(ads->ShowRewardAd(2, countReward));
  velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "close");
  Frames(1);
  EXPECT_TRUE(ads->IsConfirmingReward());
  EXPECT_FALSE(ads->ShowRewardAd(2, countReward));
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_ANOTHER_SHOWING), Said(AdManager::MSG_CONFIRMING)));
}

// One remembered action serves every kind, so a second show while an advert is on screen would hand the
// first advert's reward to the second action: it is refused, and the player told.
TEST_F(AdManagerTest, WhileAnAdvertIsOnScreenEveryOtherShowIsRefusedAndItsRewardStaysItsOwn) {
  BootTold();
  int pray = 0, doubled = 0;
  ASSERT_TRUE(ads->ShowRewardAd(1, [&] { ++pray; }));
  EXPECT_TRUE(ads->IsShowingAd());
  for (int type : {2, 1}) EXPECT_FALSE(ads->ShowRewardAd(type, [&] { ++doubled; })) << type;
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_ANOTHER_SHOWING), Said(AdManager::MSG_ANOTHER_SHOWING)));
  Reward(1, true);
  EXPECT_EQ(pray, 1);
  EXPECT_EQ(doubled, 0);
  EXPECT_FALSE(ads->IsShowingAd());
  EXPECT_TRUE(ads->ShowRewardAd(2, [&] { ++doubled; }));
}

TEST_F(AdManagerTest, AnAdvertClosedBeforeItsEndPaysNothingSaysSoAfterTheGraceAndIsReplaced) {
  BootTold();
  ASSERT_TRUE(ads->ShowRewardAd(3, countReward));
  const std::string id = HeldId(3);
  TakeLog();
  for (const char* event : {"show", "click", "skip", "close"})
    velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, event);
  Frames(1);
  EXPECT_THAT(TakeLog(), ElementsAre("激励广告3 展示", "激励广告3 点击", "激励广告3 关闭"));
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(ads->IsShowingAd(3));
  engine->RunSeconds(ads->rewardGraceSeconds + 0.1);
  EXPECT_THAT(TakeLog(), ElementsAre("激励广告type:3 加载成功"));
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_CLOSED_EARLY)));
  EXPECT_FALSE(ads->HasRewardCallback());
  EXPECT_TRUE(ads->AwaitsLateReward(3));  // kept, undestroyed, for a reward that may still come
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Not(Contains(id)));
  EXPECT_NE(HeldId(3), "");  // a fresh advert for the next try
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdManagerTest, TheAdvertOnScreenIsNeverDestroyedByAReloadOfItsKind) {
  Boot();
  ASSERT_TRUE(ads->ShowRewardAd(1, countReward));
  const std::string shown = HeldId(1);
  // With nothing on screen this call would destroy the held advert at once. Here that has to wait
  // for the close, so that the reward still to come finds its advert and action.
  ads->LoadRewardAd(1);  // the pray panel opened again meanwhile
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Not(Contains(shown)));
  Reward(1, true);
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Contains(shown));
}

TEST_F(AdManagerTest, EveryShowThatCannotHappenTellsThePlayer) {
  BootTold();
  EXPECT_FALSE(ads->ShowRewardAd(5, countReward));
  velmora.fake->SetShowResult(false);
  EXPECT_FALSE(ads->ShowRewardAd(2, countReward));
  EXPECT_THAT(told, ElementsAre(Said(AdManager::MSG_UNAVAILABLE), Said(AdManager::MSG_UNAVAILABLE)));
}

TEST_F(AdManagerTest, AShowBeforeTheLayerIsReadyRequestsAndDropsTheAction) {
  // Manual mode has to be set before Boot, so that the initialisation itself stays pending.
  velmora.fake->SetReportMode(VelmoraFakeReportMode::Manual);
  Boot();
  TakeLog();
  EXPECT_FALSE(ads->ShowRewardAd(1, countReward));
  EXPECT_THAT(TakeLog(), ElementsAre("广告type:1未加载，先加载", "广告SDK未初始化"));
  velmora.fake->CompletePending();  // the initialisation, then the three preloads
  // A second round is needed because the preloads are requested only when the initialisation
  // reports, which happened in the first.
  velmora.fake->CompletePending();
  Frames(1);
  Reward(1, true);
  // The refused show did not keep its action, so the later verified reward has nothing to run.
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdManagerTest, KindsOutsideOneToThreeAreRefused) {
  Boot();
  for (int type : {0, 4, -1}) {
    SCOPED_TRACE(type);
    TakeLog();
    EXPECT_FALSE(ads->ShowRewardAd(type, countReward));
    // Two lines per kind: the show finds no advert held and falls back to a load, and the load
    // then rejects the kind.
    EXPECT_THAT(TakeLog(), ElementsAre(FormatText("广告type:{0}未加载，先加载", type), FormatText("广告位ID错误 type:{0}", type)));
  }
  EXPECT_EQ(velmora.fake->ShowCalls().size(), 0u);
  // The three requests are the boot's preloads; none was added by the refused kinds.
  EXPECT_EQ(velmora.fake->LoadCalls().size(), 3u);
}

TEST_F(AdManagerTest, AFailedInitialisationIsLoggedOnceAndLeavesEveryLoadRefused) {
  velmora.fake->FailInit(velmora::VelmoraError("init_failed", "no network"));
  Boot();
  EXPECT_THAT(TakeLog(), Contains("广告SDK初始化失败:" + velmora::VelmoraError("init_failed", "no network").ToString()));
  EXPECT_FALSE(ads->IsAdSdkReady());
  ads->LoadRewardAd(2);
  EXPECT_THAT(TakeLog(), ElementsAre("广告SDK未初始化"));
  EXPECT_EQ(velmora.fake->LoadCalls().size(), 0u);
}

TEST_F(AdManagerTest, MalformedDeploymentValuesAreReportedByKindNeverByValue) {
  deployment = R"({"androidMediaId":"12x4","androidRewardSlot1":"0","androidRewardSlot2":"","androidRewardSlot3":"99999999999999999999"})";
  Boot();
  EXPECT_THAT(TakeLog(), Contains(HasSubstr("广告SDK初始化失败:")));
  // A media id that is not a number stops the start-up before the native layer is called.
  EXPECT_EQ(velmora.fake->InitCalls().size(), 0u);

  // The media id is now valid, so the initialisation passes and each slot id is judged on its own.
  // The third is larger than a signed 64-bit integer can hold.
  deployment = R"({"androidMediaId":"1000421","androidRewardSlot1":"0","androidRewardSlot2":"","androidRewardSlot3":"99999999999999999999"})";
  RestartApp();
  Boot();
  const auto log = TakeLog();
  for (int type : {1, 2, 3}) EXPECT_THAT(log, Contains(FormatText("广告位ID错误 type:{0}", type)));
  EXPECT_EQ(velmora.fake->LoadCalls().size(), 0u);
}

TEST_F(AdManagerTest, ALoadFailureIsLoggedAndLeavesTheKindEmpty) {
  velmora.fake->SetLoadFailure(velmora::VelmoraError("no_fill", "nothing to show"));
  Boot();
  EXPECT_THAT(TakeLog(), Contains("激励广告type:2加载失败:" + velmora::VelmoraError("no_fill", "nothing to show").ToString()));
  EXPECT_EQ(HeldId(2), "");
  EXPECT_EQ(velmora.fake->LoadCalls().size(), 3u);  // nothing retries by itself
}

TEST_F(AdManagerTest, ARefusedShowIsLoggedAndRemembersNoAction) {
  Boot();
  velmora.fake->SetShowResult(false);
  TakeLog();
  EXPECT_FALSE(ads->ShowRewardAd(2, countReward));
  EXPECT_THAT(TakeLog(), ElementsAre("广告type:2展示失败"));
  // One action serves all kinds, so an action kept here could be paid by the next verified reward
  // of another advert.
  EXPECT_FALSE(ads->HasRewardCallback());
}

TEST_F(AdManagerTest, ReloadingDestroysTheHeldAdvertFirstAndAShowBeforeTheNewOneFindsItEmpty) {
  Boot();
  const std::string held = HeldId(1);
  // Switched only after the boot, so the preloads are complete and just the reload stays pending.
  velmora.fake->SetReportMode(VelmoraFakeReportMode::Manual);
  ads->LoadRewardAd(1);
  EXPECT_THAT(velmora.fake->DestroyedHandles(), ElementsAre(held));
  EXPECT_EQ(HeldId(1), "");
  TakeLog();
  EXPECT_FALSE(ads->ShowRewardAd(1, countReward));
  EXPECT_THAT(TakeLog(), ElementsAre("广告type:1未加载，先加载"));
  EXPECT_EQ(LoadsOf(1), 3);  // the preload, the reload and yet another request
}

TEST_F(AdManagerTest, OnlyTheNewestRequestOfAKindIsKeptAndTheOlderAdvertIsDestroyed) {
  Boot();
  velmora.fake->SetReportMode(VelmoraFakeReportMode::Manual);
  ads->LoadRewardAd(2);
  ads->LoadRewardAd(2);
  // Answers both requests, which were in flight together. The older one also succeeds, but its
  // advert is out of date by then.
  velmora.fake->CompletePending();
  const auto loads = velmora.fake->LoadCalls();
  const std::string older = loads[loads.size() - 2].handleId, newer = loads.back().handleId;
  EXPECT_EQ(HeldId(2), newer);
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Contains(older));
}

TEST_F(AdManagerTest, DestroyingTheManagerDestroysItsAdvertsAndIgnoresLoadsStillPending) {
  Boot();
  const std::vector<std::string> held = {HeldId(1), HeldId(2), HeldId(3)};
  velmora.fake->SetReportMode(VelmoraFakeReportMode::Manual);
  ads->LoadRewardAd(3);  // destroys the third, its replacement still on the way
  ombrix::Destroy(ads->gameObject());
  // The destruction takes effect at the end of a frame, so Instance is checked only after one has
  // run.
  Frames(1);
  EXPECT_EQ(AdManager::Instance(), nullptr);
  auto destroyed = velmora.fake->DestroyedHandles();
  for (const auto& id : held) EXPECT_THAT(destroyed, Contains(id));
  velmora.fake->CompletePending();  // the late advert has no owner: destroyed at once
  EXPECT_THAT(velmora.fake->DestroyedHandles(), Contains(velmora.fake->LoadCalls().back().handleId));
}

}  // namespace
}  // namespace dreamweave::testing
