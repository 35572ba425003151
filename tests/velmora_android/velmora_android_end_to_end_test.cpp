// The whole advertising path through the real JVM: VelmoraAdSdk::Init, a load whose outcome comes from a
// Java worker thread, Show, and the advert's events sent by Java through the engine's named messages,
// each arriving on the main thread in the order the advert sends them, for all four advert kinds.
#include <gtest/gtest.h>

#include <thread>

#include "android/android_velmora_bridge.h"
#include "velmora/velmora_ad_native.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_platform_bridge_factory.h"
#include "velmora_android_test_support.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using testing::AndroidTest;
using testing::SimControl;

constexpr std::int64_t kDurationMillis = 1500;

class VelmoraAndroidEndToEndTest : public AndroidTest {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    SimControl::SetAdDurationMillis(kDurationMillis);
    initResult_ = InitSdk();
  }

  // Initialises the layer (once per process; later calls answer "already_initialized").
  std::optional<VelmoraInitResult> InitSdk() {
    auto config = VelmoraAdConfig::Builder().WithMediaId(5001).WithMediaKey(std::string(64, 'k')).Build();
    std::optional<VelmoraInitResult> result;
    VelmoraAdSdk::Init(config, [&](const VelmoraInitResult& r) { result = r; },
                       [&](const VelmoraError& e) { ADD_FAILURE() << e.ToString(); });
    Settle();
    return result;
  }

  // Subscribes to every event of `ad`, recording the names (and whether each ran on the main thread).
  template <class Ad>
  void Record(Ad& ad) {
    auto add = [this](VelmoraEvent<>& event, const char* name) {
      event.Add([this, name] { Note(name); });
    };
    add(ad.Shown, "show");
    add(ad.Clicked, "click");
    add(ad.Skipped, "skip");
    add(ad.Closed, "close");
    if constexpr (std::is_base_of_v<VelmoraRewardAdBase, Ad>) {
      ad.RewardVerified.Add([this](const VelmoraRewardVerificationEventArgs& args) {
        Note("reward");
        reward_ = std::to_string(args.IsVerified()) + "/" + std::to_string(args.RewardAmount()) + "/" + args.RewardName();
      });
    }
  }

  void Note(const char* name) {
    events_.push_back(name);
    allOnMainThread_ &= std::this_thread::get_id() == mainThread_;
  }

  // Starts a load of a filled reward video whose outcome lands in `into`, which must outlive it, as must
  // the loader answered.
  static std::unique_ptr<VelmoraAdNative> StartRewardVideoLoad(std::shared_ptr<VelmoraRewardVideoAd>& into) {
    auto native = VelmoraAdNative::Create();
    native->LoadRewardVideoAd(VelmoraAdRequest::Builder().WithSpaceId(30003).Build(),
                              [&into](std::shared_ptr<VelmoraRewardVideoAd> loaded) { into = std::move(loaded); });
    return native;
  }

  // Loads one advert of a kind through the loader, with its events recorded.
  template <class Ad, class LoadFn>
  std::shared_ptr<Ad> LoadOne(LoadFn load) {
    auto native = VelmoraAdNative::Create();
    std::shared_ptr<Ad> ad;
    load(*native, VelmoraAdRequest::Builder().WithSpaceId(30001).WithRewardName("梦币").WithRewardAmount(5).Build(),
         [&](std::shared_ptr<Ad> loaded) {
           ad = std::move(loaded);
           Note("loaded");
         });
    EXPECT_FALSE(ad) << "a load's outcome never arrives before the call returns";
    Settle(100);
    if (ad) Record(*ad);
    return ad;
  }

  // Loads one advert of a kind, shows it, plays it out and destroys it.
  template <class Ad, class LoadFn>
  void PlayOne(LoadFn load, std::function<bool(Ad&)> show) {
    auto ad = LoadOne<Ad>(load);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(show(*ad));
    Settle(0);
    Settle(kDurationMillis);
    ad->Destroy();
  }

  std::optional<VelmoraInitResult> initResult_;
  std::vector<std::string> events_;
  std::string reward_;
  bool allOnMainThread_ = true;
  const std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(VelmoraAndroidEndToEndTest, SdkInitGoesThroughTheAndroidBridge) {
  ASSERT_TRUE(initResult_);
  EXPECT_TRUE(initResult_->Success());
  // The first Init of the process reaches Java; later ones (when several tests share a process) do not.
  EXPECT_TRUE(initResult_->Message() == "android_bridge" || initResult_->Message() == "already_initialized");
  EXPECT_TRUE(VelmoraAdSdk::IsInitialized());
  EXPECT_TRUE(std::dynamic_pointer_cast<AndroidVelmoraBridge>(VelmoraLayerAccess::GetBridge()));
  EXPECT_EQ(VelmoraAdSdk::GetVersion(), "velmora-sim 3.2.0");
}

TEST_F(VelmoraAndroidEndToEndTest, RewardVideoLoadsShowsAndRewardsOnTheMainThread) {
  PlayOne<VelmoraRewardVideoAd>(
      [](VelmoraAdNative& n, auto request, auto onLoaded) { n.LoadRewardVideoAd(request, onLoaded); },
      [](VelmoraRewardVideoAd& ad) { return ad.Show(); });
  EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "show", "reward", "close"}));
  EXPECT_EQ(reward_, "1/5/梦币");
  EXPECT_TRUE(allOnMainThread_);
}

TEST_F(VelmoraAndroidEndToEndTest, UnverifiedRewardArrivesAsNotVerified) {
  SimControl::SetRewardVerified(false);
  PlayOne<VelmoraRewardVideoAd>(
      [](VelmoraAdNative& n, auto request, auto onLoaded) { n.LoadRewardVideoAd(request, onLoaded); },
      [](VelmoraRewardVideoAd& ad) { return ad.Show(); });
  EXPECT_EQ(reward_, "0/5/梦币");
}

TEST_F(VelmoraAndroidEndToEndTest, InterstitialWithAClickSendsShowClickClose) {
  SimControl::SetClickOnShow(true);
  PlayOne<VelmoraInterstitialAd>(
      [](VelmoraAdNative& n, auto request, auto onLoaded) { n.LoadInterstitialAd(request, onLoaded); },
      [](VelmoraInterstitialAd& ad) { return ad.Show(); });
  EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "show", "click", "close"}));
  EXPECT_TRUE(allOnMainThread_);
}

TEST_F(VelmoraAndroidEndToEndTest, BannerShowsWithItsPlacement) {
  PlayOne<VelmoraBannerAd>([](VelmoraAdNative& n, auto request, auto onLoaded) { n.LoadBannerAd(request, onLoaded); },
                           [](VelmoraBannerAd& ad) { return ad.Show(); });
  EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "show", "close"}));
  EXPECT_EQ(SimControl::LastShowOptions(), R"({"banner_baseline":1,"banner_offset":0})");
}

TEST_F(VelmoraAndroidEndToEndTest, SkippedSplashSendsShowSkipClose) {
  SimControl::SetSkipOnShow(true);
  PlayOne<VelmoraSplashAd>([](VelmoraAdNative& n, auto request, auto onLoaded) { n.LoadSplashAd(request, onLoaded); },
                           [](VelmoraSplashAd& ad) { return ad.Show(); });
  EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "show", "skip", "close"}));
  EXPECT_TRUE(allOnMainThread_);
}

// As the desktop program plays them: the player closes the advert, and a close before a reward video's
// end is a skip that pays nothing.
TEST_F(VelmoraAndroidEndToEndTest, ThePlayersPressesDecideHowAnAdvertEnds) {
  enum class Press { None, Close, Click };
  struct Step {
    std::int64_t afterMillis;
    Press press;
    bool accepted;
  };
  struct Case {
    const char* name;
    bool interstitial;
    std::vector<Step> steps;
    std::vector<std::string> events;
  } cases[] = {
      {"reward video closed early", false, {{500, Press::Close, true}, {kDurationMillis, Press::None, true}},
       {"show", "skip", "close"}},
      {"reward video watched, then closed", false,
       {{kDurationMillis, Press::None, true}, {2000, Press::None, true}, {0, Press::Close, true}},
       {"show", "reward", "close"}},
      {"reward video tapped", false, {{200, Press::Click, true}, {0, Press::Close, true}}, {"show", "click", "skip", "close"}},
      {"interstitial closed only once its close is offered", true,
       {{500, Press::Close, false}, {600, Press::Close, true}, {0, Press::Close, false}}, {"show", "close"}},
  };
  SimControl::SetCloseAtEnd(false);
  SimControl::SetInterstitialCloseDelayMillis(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    std::shared_ptr<VelmoraAd> ad;
    if (c.interstitial)
      ad = LoadOne<VelmoraInterstitialAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadInterstitialAd(r, f); });
    else
      ad = LoadOne<VelmoraRewardVideoAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadRewardVideoAd(r, f); });
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->Show());
    const std::string id = ad->HandleId();
    for (const Step& step : c.steps) {
      Settle(step.afterMillis);
      if (step.press == Press::Close) {
        EXPECT_EQ(SimControl::PressClose(id), step.accepted) << step.afterMillis;
      } else if (step.press == Press::Click) {
        EXPECT_EQ(SimControl::PressAdvert(id), step.accepted);
      }
      Settle(0);
    }
    std::vector<std::string> expected{"loaded"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(SimControl::ScreenState().find("fullScreen"), std::string::npos) << "the advert left the screen";
    ad->Destroy();
  }
}

TEST_F(VelmoraAndroidEndToEndTest, NoFillReachesTheLoadersFailureCallback) {
  SimControl::SetSlotNoFill(30002);
  auto native = VelmoraAdNative::Create();
  std::optional<VelmoraError> error;
  native->LoadRewardVideoAd(VelmoraAdRequest::Builder().WithSpaceId(30002).Build(), nullptr,
                            [&](const VelmoraError& e) { error = e; });
  Settle(100);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code(), "no_fill");
}

TEST_F(VelmoraAndroidEndToEndTest, WithTheEngineDrivingTheClockFramesAloneDeliverEverything) {
  ombrix::Engine& engine = testing::TestEngine();
  const int stage = SimControl::FollowEngineClock(engine);
  const std::int64_t start = SimControl::NowMillis();
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  const auto native = StartRewardVideoLoad(ad);
  engine.RunFrames(4);  // 30 ms latency: due in the second frame, delivered at the start of the third
  ASSERT_TRUE(ad);
  Record(*ad);
  ad->Show();
  engine.RunSeconds(kDurationMillis / 1000.0 + 0.1);
  EXPECT_EQ(events_, (std::vector<std::string>{"show", "reward", "close"}));
  engine.RemoveStage(stage);
  EXPECT_NEAR(static_cast<double>(SimControl::NowMillis() - start), 1000.0 * (4 + 96) / 60.0, 1.0);
  ad->Destroy();
}

// The frames' time reaches the library's clock only when work falls due; until then its "now" counts it
// all the same, so work scheduled after idle frames is due neither early nor late, and a follower that
// replaces another carries the clock on instead of taking it back.
TEST_F(VelmoraAndroidEndToEndTest, IdleFramesKeepTheLibraryClockExactAcrossFollowers) {
  ombrix::Engine& engine = testing::TestEngine();
  const std::int64_t start = SimControl::NowMillis();
  int stage = SimControl::FollowEngineClock(engine);
  engine.RunFrames(30);
  EXPECT_NEAR(static_cast<double>(SimControl::NowMillis() - start), 500.0, 1.0);
  engine.RemoveStage(stage);
  stage = SimControl::FollowEngineClock(engine);
  engine.RunFrames(30);
  EXPECT_NEAR(static_cast<double>(SimControl::NowMillis() - start), 1000.0, 1.0);

  std::shared_ptr<VelmoraRewardVideoAd> ad;
  const auto native = StartRewardVideoLoad(ad);
  engine.RunFrames(2);  // 30 ms latency: due in the second frame, delivered at the start of the third
  EXPECT_FALSE(ad);
  engine.RunFrames(1);
  EXPECT_TRUE(ad);
  engine.RemoveStage(stage);
  if (ad) ad->Destroy();
}

}  // namespace
}  // namespace velmora
