// The layer's inspection: an advert through loading, ready, showing, closed and destroyed with its events
// and their times, adverts let go as they were, failed loads, the bounded histories, the initialisation
// states and the masked key.
#include <gmock/gmock.h>

#include "ombrix/core/time.h"
#include "velmora/velmora.h"
#include "velmora/velmora_ad_inspection.h"
#include "velmora_layer_fixture.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing::VelmoraFakePlatformBridge;
using testing::VelmoraFakeReportMode;

// Checks the snapshot that InspectVelmoraAdLayer gives of the advert layer: adverts with their
// state and events, recent failed loads, the initialisation state and the configuration. Tests
// load through the loader and steer the fake bridge, which answers at once in Inline mode and
// holds answers back in Manual mode until CompletePending. Native events arrive when a frame is
// stepped, so Frames comes between sending one and inspecting it. The snapshot is taken again
// after each change, and the tests hold or drop their own pointers to decide whether an advert
// counts as released. This key contains a readable word that the masking test searches for.
constexpr const char* kKey = "k3Y9secret0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";

class VelmoraAdInspectionTest : public VelmoraLayerTest {
 protected:
  // The key is optional so that a missing one and an empty one can be told apart; without an
  // argument the long test key is used.
  static std::shared_ptr<const VelmoraAdConfig> Config(std::optional<std::string> key = kKey) {
    return VelmoraAdConfig::Builder().WithMediaId(5001).WithMediaKey(std::move(key)).Build();
  }
  static std::shared_ptr<const VelmoraAdRequest> Request(std::int64_t slot) {
    return VelmoraAdRequest::Builder().WithSpaceId(slot).Build();
  }
  // Each step delivers waiting native events and moves the engine's time on, so frames also set
  // apart the times that the tests compare.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Step();
  }
  static std::vector<std::string> EventNames(const VelmoraAdInspectionEntry& entry) {
    std::vector<std::string> names;
    for (const auto& event : entry.Events) names.push_back(event.Name);
    return names;
  }
  std::unique_ptr<VelmoraAdNative> loader = VelmoraAdManager::CreateAdNative();
};

// A tool lists the adverts where they were asked for: a load answered late keeps its place.
TEST_F(VelmoraAdInspectionTest, AdvertsAreInTheOrderTheirLoadsWereAsked) {
  std::vector<std::shared_ptr<VelmoraRewardVideoAd>> held;
  auto keep = [&](std::shared_ptr<VelmoraRewardVideoAd> loaded) { held.push_back(loaded); };
  // Holds back the answer for 901 while 902, asked later, is answered at once. A list in the order
  // of the answers would read 902, 901.
  fake->SetReportMode(VelmoraFakeReportMode::Manual);
  loader->LoadRewardVideoAd(Request(901), keep);
  fake->SetReportMode(VelmoraFakeReportMode::Inline);
  loader->LoadRewardVideoAd(Request(902), keep);
  Frames(1);
  fake->CompletePending();
  Frames(1);
  std::vector<std::string> slots;
  for (const auto& ad : InspectVelmoraAdLayer().Ads) slots.push_back(ad.SlotId);
  EXPECT_THAT(slots, ElementsAre("901", "902"));
  // Both loads did succeed; holding the results also keeps either advert from being listed as let
  // go.
  EXPECT_EQ(held.size(), 2u);
}

// An advert its owner let go stays as it was, with its events, among the newest few let go.
TEST_F(VelmoraAdInspectionTest, ReleasedAdvertsKeepTheirStateAndEventsAndOnlyTheNewestAreKept) {
  std::vector<std::string> ids;
  for (std::int64_t slot = 1; slot <= 6; ++slot) {
    // Declared inside the loop, so each advert loses its only owner at the end of its round, after
    // the frame that delivered its show event.
    std::shared_ptr<VelmoraRewardVideoAd> ad;
    loader->LoadRewardVideoAd(Request(slot), [&](std::shared_ptr<VelmoraRewardVideoAd> loaded) { ad = loaded; });
    ASSERT_TRUE(ad && ad->Show());
    ids.push_back(ad->HandleId());
    VelmoraFakePlatformBridge::SendEvent(ids.back(), "show");
    Frames(1);
  }
  const auto ads = InspectVelmoraAdLayer().Ads;
  ASSERT_EQ(ads.size(), VelmoraAdLayerInspection::kMaxEndedAds);
  for (std::size_t i = 0; i < ads.size(); ++i) {
    // Of six adverts the newest ads.size() remain, oldest first. If the limit were 4, i = 0 would
    // give slot 6 - 4 + 1 + 0 = 3, and its id would be ids[2], because ids counts from zero.
    EXPECT_EQ(ads[i].SlotId, std::to_string(6 - ads.size() + 1 + i));
    EXPECT_EQ(ads[i].State, VelmoraAdInspectionState::Showing);  // let go on screen, never destroyed
    EXPECT_TRUE(ads[i].Released);
    EXPECT_TRUE(ads[i].Shown);
    EXPECT_EQ(ads[i].HandleId, ids[6 - ads.size() + i]);
    ASSERT_EQ(ads[i].Events.size(), 1u);
    EXPECT_EQ(ads[i].Events[0].Name, "show");
  }
}

TEST_F(VelmoraAdInspectionTest, AdvertGoesThroughLoadingReadyShowingDestroyedWithTimedEvents) {
  fake->SetReportMode(VelmoraFakeReportMode::Manual);
  // Moves the time away from zero, so a load time that was never set can't pass for the right one.
  Frames(3);
  const double askedAt = ombrix::Time::unscaledTimeAsDouble();
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  loader->LoadRewardVideoAd(Request(901), [&](std::shared_ptr<VelmoraRewardVideoAd> loaded) { ad = loaded; });

  auto loading = InspectVelmoraAdLayer();
  ASSERT_EQ(loading.Ads.size(), 1u);
  EXPECT_EQ(loading.Ads[0].Kind, VelmoraAdType::RewardVideo);
  EXPECT_EQ(loading.Ads[0].SlotId, "901");
  EXPECT_EQ(loading.Ads[0].State, VelmoraAdInspectionState::Loading);
  EXPECT_EQ(loading.Ads[0].HandleId, "");
  // While the load is pending, LoadTime is the moment it was asked for; once answered it becomes
  // the moment of the answer. The two frames stepped below keep these values apart.
  EXPECT_DOUBLE_EQ(loading.Ads[0].LoadTime, askedAt);

  Frames(2);
  const double loadedAt = ombrix::Time::unscaledTimeAsDouble();
  // The answer comes inside this call, so the advert is there without another frame.
  fake->CompletePending();
  ASSERT_TRUE(ad);
  auto ready = InspectVelmoraAdLayer();
  ASSERT_EQ(ready.Ads.size(), 1u);
  EXPECT_EQ(ready.Ads[0].State, VelmoraAdInspectionState::Ready);
  EXPECT_EQ(ready.Ads[0].HandleId, ad->HandleId());
  EXPECT_DOUBLE_EQ(ready.Ads[0].LoadTime, loadedAt);
  EXPECT_THAT(ready.Ads[0].Events, IsEmpty());

  ASSERT_TRUE(ad->Show());
  // The state changes with the successful Show call itself, before the native show event has been
  // sent.
  EXPECT_EQ(InspectVelmoraAdLayer().Ads[0].State, VelmoraAdInspectionState::Showing);
  const std::string id = ad->HandleId();
  VelmoraFakePlatformBridge::SendEvent(id, "show");
  Frames(1);
  // Read after the step that delivered the event, since an event is stamped with the time of that
  // frame and not of its sending.
  const double shownAt = ombrix::Time::unscaledTimeAsDouble();
  VelmoraFakePlatformBridge::SendRewardEvent(id, true, 1, "coin");
  VelmoraFakePlatformBridge::SendEvent(id, "close");
  // The reward and the close arrive in the first of these frames, which makes their time later
  // than that of the show.
  Frames(4);

  auto shown = InspectVelmoraAdLayer().Ads[0];
  EXPECT_EQ(shown.State, VelmoraAdInspectionState::Closed);
  EXPECT_THAT(EventNames(shown), ElementsAre("show", "reward", "close"));
  EXPECT_DOUBLE_EQ(shown.Events[0].Time, shownAt);
  EXPECT_GT(shown.Events[1].Time, shown.Events[0].Time);
  EXPECT_EQ(shown.Events[1].Details, "verified=True amount=1 name=coin");
  EXPECT_EQ(shown.Events[2].Details, "");

  ad->Destroy();
  auto destroyed = InspectVelmoraAdLayer();
  ASSERT_EQ(destroyed.Ads.size(), 1u);  // still held by its owner
  EXPECT_EQ(destroyed.Ads[0].State, VelmoraAdInspectionState::Destroyed);
  EXPECT_EQ(destroyed.Ads[0].Events.size(), 3u);

  // A weak pointer taken before the reset can tell whether anything else still owned the advert.
  // The entry read afterwards therefore has to come from the layer's own record.
  std::weak_ptr<VelmoraRewardVideoAd> gone = ad;
  ad.reset();
  EXPECT_TRUE(gone.expired());  // the record never keeps an advert alive
  auto ended = InspectVelmoraAdLayer();
  ASSERT_EQ(ended.Ads.size(), 1u);
  EXPECT_EQ(ended.Ads[0].State, VelmoraAdInspectionState::Destroyed);
  EXPECT_TRUE(ended.Ads[0].Released);
  EXPECT_TRUE(ended.Ads[0].Shown);
  EXPECT_EQ(ended.Ads[0].Events.size(), 3u);
}

// A shown advert whose close never comes has left the screen once the library reports it uncovered; one
// that never showed is let go as it was, ready or destroyed (destroyed just before it was let go too).
TEST_F(VelmoraAdInspectionTest, EachAdvertKeepsItsTrueStateOnScreenAndAfterItIsLetGo) {
  std::vector<std::shared_ptr<VelmoraRewardVideoAd>> held;
  for (std::int64_t slot : {1, 2, 3}) {
    loader->LoadRewardVideoAd(Request(slot), [&](std::shared_ptr<VelmoraRewardVideoAd> loaded) { held.push_back(loaded); });
  }
  ASSERT_EQ(held.size(), 3u);
  // The third advert is the one shown, so the first two can be let go unshown while the list still
  // has to keep all three in their places.
  ASSERT_TRUE(held[2]->Show());
  VelmoraFakePlatformBridge::SendEvent(held[2]->HandleId(), "show");
  Frames(1);
  EXPECT_EQ(InspectVelmoraAdLayer().Ads[2].State, VelmoraAdInspectionState::Showing);
  VelmoraFakePlatformBridge::SendEvent(held[2]->HandleId(), "uncovered");
  Frames(1);
  // "uncovered" alone is enough to end the showing state; no close event is sent in this test.
  EXPECT_EQ(InspectVelmoraAdLayer().Ads[2].State, VelmoraAdInspectionState::Closed);

  held[0]->Destroy();
  held[0].reset();  // destroyed and let go in one go, unseen in between
  held[1].reset();  // let go unshown and undestroyed
  const auto ads = InspectVelmoraAdLayer().Ads;
  ASSERT_EQ(ads.size(), 3u);
  EXPECT_EQ(ads[0].State, VelmoraAdInspectionState::Destroyed);
  EXPECT_EQ(ads[1].State, VelmoraAdInspectionState::Ready);
  // Released tells that the owner let the advert go, and Shown whether it was ever on screen.
  // Neither follows from the state: one of these two is destroyed, the other still ready.
  for (const auto& ad : {ads[0], ads[1]}) {
    EXPECT_TRUE(ad.Released);
    EXPECT_FALSE(ad.Shown);
  }
  EXPECT_FALSE(ads[2].Released);
  EXPECT_TRUE(ads[2].Shown);
}

TEST_F(VelmoraAdInspectionTest, EachKindIsNamedAndAnAdvertWhoseIdWasTakenCountsAsDestroyed) {
  std::vector<std::shared_ptr<VelmoraAd>> held;
  auto keep = [&](auto ad) { held.push_back(ad); };
  // The chosen id applies to the next load alone: the banner in between gets an id of its own and
  // stays ready. It is set again before the splash advert so that this one takes "same" from the
  // interstitial.
  fake->SetNextHandleId("same");
  loader->LoadInterstitialAd(Request(2), keep);
  loader->LoadBannerAd(Request(3), keep);
  fake->SetNextHandleId("same");
  loader->LoadSplashAd(Request(4), keep);

  auto ads = InspectVelmoraAdLayer().Ads;
  // All three are still held, so the destroyed state of the first comes from losing its id and not
  // from being let go.
  ASSERT_EQ(ads.size(), 3u);
  EXPECT_EQ(ads[0].Kind, VelmoraAdType::Interstitial);
  EXPECT_EQ(ads[1].Kind, VelmoraAdType::Banner);
  EXPECT_EQ(ads[2].Kind, VelmoraAdType::Splash);
  // Events for "same" now reach only the splash advert.
  EXPECT_EQ(ads[0].State, VelmoraAdInspectionState::Destroyed);
  EXPECT_EQ(ads[1].State, VelmoraAdInspectionState::Ready);
  EXPECT_EQ(ads[2].State, VelmoraAdInspectionState::Ready);
}

TEST_F(VelmoraAdInspectionTest, FailedLoadsLeaveNoAdvertAndOnlyTheNewestAreKept) {
  fake->SetLoadFailure(VelmoraError("no_fill", "No advert to show"));
  std::vector<std::string> reported;
  // Two more than the list keeps, so the failures of slots 1 and 2 fall out and slot 3 becomes the
  // oldest left.
  const auto extra = VelmoraAdLayerInspection::kMaxLoadFailures + 2;
  for (std::size_t slot = 1; slot <= extra; ++slot)
    loader->LoadRewardVideoAd(Request(std::int64_t(slot)), {},
                              [&](const VelmoraError& e) { reported.push_back(e.Code()); });

  EXPECT_EQ(reported.size(), extra);  // the caller still gets every failure
  auto inspection = InspectVelmoraAdLayer();
  // A failed load loses its place among the adverts, where it stood while it was loading, and is
  // found among the failures instead.
  EXPECT_THAT(inspection.Ads, IsEmpty());
  ASSERT_EQ(inspection.RecentLoadFailures.size(), VelmoraAdLayerInspection::kMaxLoadFailures);
  const auto& newest = inspection.RecentLoadFailures.back();
  EXPECT_EQ(newest.SlotId, std::to_string(extra));
  EXPECT_EQ(newest.Kind, VelmoraAdType::RewardVideo);
  EXPECT_EQ(newest.Code, "no_fill");
  EXPECT_EQ(newest.Message, "No advert to show");
  EXPECT_EQ(inspection.RecentLoadFailures.front().SlotId, "3");
}

TEST_F(VelmoraAdInspectionTest, EventHistoryKeepsTheNewestAndCountsTheRest) {
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  loader->LoadRewardVideoAd(Request(7), [&](auto loaded) { ad = loaded; });
  ASSERT_TRUE(ad);
  // Five more than the history keeps. The last event is a close and the others are clicks, so
  // finding the close at the end shows that the oldest were dropped and not the newest.
  const auto sent = VelmoraAdLayerInspection::kMaxEventsPerAd + 5;
  for (std::size_t i = 0; i < sent; ++i)
    VelmoraFakePlatformBridge::SendEvent(ad->HandleId(), i + 1 == sent ? "close" : "click");
  Frames(1);

  auto entry = InspectVelmoraAdLayer().Ads.at(0);
  EXPECT_EQ(entry.Events.size(), VelmoraAdLayerInspection::kMaxEventsPerAd);
  // The dropped events are counted, so kept and dropped together give the number sent.
  EXPECT_EQ(entry.EarlierEventsDropped, 5u);
  EXPECT_EQ(entry.Events.back().Name, "close");
}

TEST_F(VelmoraAdInspectionTest, InitialisationStatesAndTheLastAnswer) {
  EXPECT_EQ(InspectVelmoraAdLayer().InitState, VelmoraAdInitState::NotInitialized);
  EXPECT_THAT(InspectVelmoraAdLayer().Config, IsEmpty());

  fake->FailInit(VelmoraError("android_init_failed", "Bridge returned false"));
  VelmoraAdSdk::Init(Config());
  auto failed = InspectVelmoraAdLayer();
  EXPECT_EQ(failed.InitState, VelmoraAdInitState::Failed);
  // After a failure the last answer is the error's own text form; after a success it is the word
  // "success" with the bridge's message in brackets.
  EXPECT_EQ(failed.LastInitAnswer, VelmoraError("android_init_failed", "Bridge returned false").ToString());

  // Manual mode has to be set before Init: an inline answer would go straight to the result, and
  // the Requested state could not be seen. This second Init also shows that a failed one may be
  // tried again.
  fake->SetReportMode(VelmoraFakeReportMode::Manual);
  fake->SucceedInit(VelmoraInitResult::Ok("fake_bridge"));
  VelmoraAdSdk::Init(Config());
  EXPECT_EQ(InspectVelmoraAdLayer().InitState, VelmoraAdInitState::Requested);
  fake->CompletePending();
  auto done = InspectVelmoraAdLayer();
  EXPECT_EQ(done.InitState, VelmoraAdInitState::Initialized);
  EXPECT_EQ(done.LastInitAnswer, "success (fake_bridge)");
}

TEST_F(VelmoraAdInspectionTest, ConfigurationShowsTheKeyOnlyAsTheOptionsTextFormMasksIt) {
  // A real key shows as "***", while an empty one and a missing one both show as "<null>", so the
  // text tells whether a key is set but nothing about it.
  for (const auto& [key, shown] : {std::pair<std::optional<std::string>, std::string>{kKey, "***"},
                                   {std::string(), "<null>"},
                                   {std::nullopt, "<null>"}}) {
    SCOPED_TRACE(shown);
    fake->FailInit(std::nullopt);  // stays configured, so the next Init applies again
    VelmoraAdSdk::Init(Config(key));
    auto config = InspectVelmoraAdLayer().Config;
    EXPECT_THAT(config, Contains(Pair("MediaKey", shown)));
    // The comma after the value closes it off: "MediaKey=***," would not match if part of the key
    // followed the mask.
    EXPECT_THAT(VelmoraLayerAccess::ToPlatformOptions(*Config(key)).ToString(), ::testing::HasSubstr("MediaKey=" + shown + ","));
    // Looks through every field and not just MediaKey, because the key could also slip out through
    // another value.
    for (const auto& field : config) EXPECT_EQ(field.second.find("secret"), std::string::npos) << field.first;
  }
  // Left from the last round. Options that were not set still appear, MediaVersion as "<null>" and
  // GameChannel with its default value.
  auto config = InspectVelmoraAdLayer().Config;
  EXPECT_THAT(config, Contains(Pair("MediaId", "5001")));
  EXPECT_THAT(config, Contains(Pair("MediaVersion", "<null>")));
  EXPECT_THAT(config, Contains(Pair("GameChannel", "default")));
}

}  // namespace
}  // namespace velmora
