// The loader: request checks and feed answers on the calling thread, typed loads that make registered
// adverts, bridge failures passed through unchanged, and outcomes from a worker thread.
#include <gmock/gmock.h>

#include "velmora/velmora.h"
#include "velmora_ad_event_router.h"
#include "velmora_layer_fixture.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::VelmoraFakeReportMode;

class VelmoraAdNativeTest : public VelmoraLayerTest {
 protected:
  std::shared_ptr<const VelmoraAdRequest> Request(std::int64_t slot = 901) {
    return VelmoraAdRequest::Builder().WithSpaceId(slot).Build();
  }
  // The text joins code and message, such as "no_fill: nothing to show", and leaves out adapter
  // and network, so a test that needs those keeps the error itself. The callback holds the
  // fixture's this pointer and must run before the fixture is destroyed.
  VelmoraErrorCallback Failures() {
    return [this](const VelmoraError& e) { failures.push_back(e.Code() + ": " + e.Message()); };
  }
  std::unique_ptr<VelmoraAdNative> loader = VelmoraAdManager::CreateAdNative();
  std::vector<std::string> failures;
};

TEST_F(VelmoraAdNativeTest, NullRequestFailsAtOnceForEveryTypedLoadWithoutBridge) {
  loader->LoadRewardVideoAd(nullptr, {}, Failures());
  loader->LoadInterstitialAd(nullptr, {}, Failures());
  loader->LoadBannerAd(nullptr, {}, Failures());
  loader->LoadSplashAd(nullptr, {}, Failures());
  // The list fixes number and order: one failure per load, there as soon as the loads return,
  // since no engine step runs in between.
  EXPECT_THAT(failures, ElementsAre("invalid_request: VelmoraAdRequest cannot be null",
                                    "invalid_request: VelmoraAdRequest cannot be null",
                                    "invalid_request: VelmoraAdRequest cannot be null",
                                    "invalid_request: VelmoraAdRequest cannot be null"));
  EXPECT_THAT(fake->LoadCalls(), IsEmpty());
  loader->LoadRewardVideoAd(nullptr);  // no callbacks: nothing at all
}

TEST_F(VelmoraAdNativeTest, FeedLoadsAnswerNotSupportedAtOnceWhateverTheRequest) {
  bool loaded = false;
  auto onLoaded = [&](const std::vector<std::shared_ptr<VelmoraAd>>&) { loaded = true; };
  // The failure is checked without an engine step, so it has to be delivered on the worker itself
  // and not queued for the main thread. Joining at once keeps failures from being written by two
  // threads.
  std::thread([&] { loader->LoadExpressFeedAd(Request(), onLoaded, Failures()); }).join();
  // A null request still gives not_supported and not invalid_request, so the refusal of feeds
  // comes before the request check.
  loader->LoadNativeFeedAd(nullptr, onLoaded, Failures());
  EXPECT_THAT(failures, ElementsAre("not_supported: Velmora Ombrix bridge does not yet support express_feed ads.",
                                    "not_supported: Velmora Ombrix bridge does not yet support native_feed ads."));
  loader->LoadExpressFeedAd(Request(), onLoaded, {});
  EXPECT_FALSE(loaded);
  EXPECT_THAT(fake->LoadCalls(), IsEmpty());
}

TEST_F(VelmoraAdNativeTest, EachTypedLoadMakesLoadedRegisteredAdvertOfItsKind) {
  std::vector<std::shared_ptr<VelmoraAd>> ads;
  auto keep = [&](auto ad) { ads.push_back(ad); };
  loader->LoadRewardVideoAd(Request(1), keep, Failures());
  loader->LoadInterstitialAd(Request(2), keep, Failures());
  loader->LoadBannerAd(Request(3), keep, Failures());
  loader->LoadSplashAd(Request(4), keep, Failures());
  ASSERT_EQ(ads.size(), 4u);
  EXPECT_THAT(failures, IsEmpty());
  EXPECT_NE(dynamic_cast<VelmoraRewardVideoAd*>(ads[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<VelmoraInterstitialAd*>(ads[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<VelmoraBannerAd*>(ads[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<VelmoraSplashAd*>(ads[3].get()), nullptr);
  auto calls = fake->LoadCalls();
  VelmoraAdType types[] = {VelmoraAdType::RewardVideo, VelmoraAdType::Interstitial, VelmoraAdType::Banner,
                           VelmoraAdType::Splash};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ads[i]->IsLoaded());
    // Load i used slot i + 1, so ads[0] must report "1"; ads and calls line up by index because
    // the loads were made one after another.
    EXPECT_EQ(ads[i]->SlotId(), std::to_string(i + 1));
    EXPECT_EQ(calls[i].type, types[i]);
    EXPECT_EQ(ads[i]->HandleId(), calls[i].handleId);
    EXPECT_TRUE(VelmoraAdEventRouter::HasEntry(calls[i].handleId));
  }
}

TEST_F(VelmoraAdNativeTest, BridgeFailureReachesCallerUnchanged) {
  fake->SetLoadFailure(VelmoraError("no_fill", "nothing to show", "adapter-x", "net-y"));
  std::optional<VelmoraError> got;
  // got stays empty unless the failure callback runs, and it copies the error so that it can be
  // read after the callback returns.
  loader->LoadBannerAd(Request(), [](auto) { FAIL() << "loaded"; }, [&](const VelmoraError& e) { got = e; });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->ToString(), "VelmoraError(Code=no_fill, Message=nothing to show, Adapter=adapter-x, Network=net-y)");
  // The set failure has to be cleared first, or the next load would end with no_fill and not reach
  // the handle check.
  fake->SetLoadFailure(std::nullopt);
  fake->SetNextHandleId("");
  loader->LoadSplashAd(Request(), {}, Failures());
  EXPECT_THAT(failures, ElementsAre("invalid_handle: Bridge returned null handle"));
}

TEST_F(VelmoraAdNativeTest, LoadWithoutOnLoadedStillMakesAndRegistersAdvert) {
  fake->SetNextHandleId("orphan");
  // Nobody keeps the advert, so it is gone once the load is over, while its router entry stays
  // until an event arrives for a handle without an advert.
  loader->LoadInterstitialAd(Request());
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry("orphan"));
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"orphan","eventName":"show"})");  // reclaimed: removed
  EXPECT_FALSE(VelmoraAdEventRouter::HasEntry("orphan"));
}

TEST_F(VelmoraAdNativeTest, LoadOutcomeFromWorkerThreadArrivesOnMainThreadAfterLoaderIsGone) {
  fake->SetReportMode(VelmoraFakeReportMode::WorkerThread);
  std::vector<std::thread::id> threads;
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  loader->LoadRewardVideoAd(Request(), [&](auto loaded) {
    threads.push_back(std::this_thread::get_id());
    ad = loaded;
  });
  // The pending load must not depend on the loader: its callback still has to arrive after this.
  loader.reset();
  // Waits until the worker has reported, so that the outcome is queued before the one Step below;
  // otherwise that Step could find nothing to run.
  fake->JoinWorkers();
  EXPECT_EQ(ad, nullptr);
  engine->Step();
  ASSERT_NE(ad, nullptr);
  EXPECT_THAT(threads, ElementsAre(mainThread));
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry(ad->HandleId()));
}

TEST_F(VelmoraAdNativeTest, FactoriesShareTheLayerBridgeAndRefuseNone) {
  EXPECT_EQ(VelmoraLayerAccess::GetBridge(), fake);
  auto viaCreate = VelmoraAdNative::Create();
  viaCreate->LoadSplashAd(Request());
  EXPECT_EQ(fake->LoadCalls().size(), 1u);  // works before Init
  EXPECT_FALSE(VelmoraAdSdk::IsInitialized());
  try {
    VelmoraLayerAccess::CreateAdNative(nullptr);
    FAIL() << "no error raised";
  } catch (const VelmoraArgumentNullError& e) {
    // A null bridge is refused by an exception that names the parameter, not through a failure
    // callback as a null request is.
    EXPECT_EQ(e.ParamName(), "bridge");
  }
}

}  // namespace
}  // namespace velmora
