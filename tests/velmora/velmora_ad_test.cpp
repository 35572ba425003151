// Advert objects: show with its warning and load flag, banner and splash placement, destroy, the mapping
// of native events to events then listener calls, and the reward arguments.
#include <gmock/gmock.h>

#include "ombrix/core/application.h"
#include "velmora/velmora.h"
#include "velmora_ad_event_router.h"
#include "velmora_layer_fixture.h"
#include "velmora_native_event.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ombrix::LogLevel;

// Records listener calls into a shared trace, after the event handlers' entries.
struct TraceListener : IVelmoraRewardAdInteractionListener,
                       IVelmoraInterstitialAdInteractionListener,
                       IVelmoraBannerAdInteractionListener,
                       IVelmoraSplashAdInteractionListener {
  explicit TraceListener(std::vector<std::string>& trace) : trace(trace) {}
  void OnAdShow() override { trace.push_back("listener show"); }
  void OnAdClick() override { trace.push_back("listener click"); }
  void OnAdClose() override { trace.push_back("listener close"); }
  void OnRewardVerify(const VelmoraRewardVerificationEventArgs& args) override {
    trace.push_back("listener reward");
    rewardArgs = &args;
  }
  std::vector<std::string>& trace;
  const VelmoraRewardVerificationEventArgs* rewardArgs = nullptr;
};

VelmoraNativeEvent Event(const char* name, std::shared_ptr<const VelmoraNativeEventData> data = nullptr) {
  return VelmoraNativeEvent(std::string(name), std::string("test"), std::move(data));
}

class VelmoraAdTest : public VelmoraLayerTest {
 protected:
  // Create enters the advert in the router under its handle, and MarkLoaded then sets the flag
  // that a load through the loader would set. Tests that hold several adverts at once pass
  // different ids, since the router finds entries by handle.
  template <class Ad>
  std::shared_ptr<Ad> Make(std::int64_t slot = 123, std::string id = "ad-1") {
    auto ad = Ad::Create(fake, VelmoraPlatformAdHandle::FromNative(id), slot);
    VelmoraLayerAccess::MarkLoaded(*ad);
    return ad;
  }
  // Subscribes to the four events, each writing its name to the trace.
  void Trace(VelmoraAd& ad) {
    // The tokens are dropped, so these handlers stay for the advert's life; calling this twice on
    // one advert would double the entries.
    ad.Shown.Add([this] { trace.push_back("Shown"); });
    ad.Clicked.Add([this] { trace.push_back("Clicked"); });
    ad.Closed.Add([this] { trace.push_back("Closed"); });
    ad.Skipped.Add([this] { trace.push_back("Skipped"); });
  }
  std::vector<std::string> trace;
};

TEST_F(VelmoraAdTest, ShowClearsLoadedAndWarnsWhenShownAgain) {
  auto ad = Make<VelmoraRewardVideoAd>(123);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(ad->SlotId(), "123");
  EXPECT_TRUE(ad->Show());
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(Lines(LogLevel::Warning).empty());
  // The warning does not block the call: this show also reaches the bridge, and its result is
  // returned.
  EXPECT_TRUE(ad->Show());
  EXPECT_THAT(Lines(LogLevel::Warning), ElementsAre("[Velmora] Attempted to show ad before load success. Slot=123"));
  EXPECT_EQ(fake->ShowCalls().size(), 2u);
  EXPECT_EQ(fake->ShowCalls()[0].type, VelmoraAdType::RewardVideo);
  EXPECT_EQ(fake->ShowCalls()[0].handleId, "ad-1");
  EXPECT_FALSE(fake->ShowCalls()[0].options.has_value());
}

TEST_F(VelmoraAdTest, RefusedShowKeepsLoadedSoRetryDoesNotWarn) {
  auto ad = Make<VelmoraInterstitialAd>();
  fake->SetShowResult(false);
  // A refused show leaves the loaded flag set, while an accepted one clears it. The retry below
  // therefore starts from a loaded advert and gives no warning.
  EXPECT_FALSE(ad->Show());
  EXPECT_TRUE(ad->IsLoaded());
  fake->SetShowResult(true);
  EXPECT_TRUE(ad->Show());
  EXPECT_TRUE(Lines(LogLevel::Warning).empty());
  // Index 1 is the retry, as the fake also records the show it refused, at index 0.
  EXPECT_EQ(fake->ShowCalls()[1].type, VelmoraAdType::Interstitial);
}

TEST_F(VelmoraAdTest, BannerAndSplashPlacement) {
  auto banner = Make<VelmoraBannerAd>(5, "b");
  EXPECT_TRUE(banner->Show());
  VelmoraAdShowOptions top;
  top.BannerAlignment = VelmoraBannerAlignment::Top;
  top.BannerOffset = 20;
  EXPECT_TRUE(banner->Show(top));  // not loaded any more: still no warning for banners
  EXPECT_TRUE(banner->Show(nullptr));
  auto splash = Make<VelmoraSplashAd>(6, "s");
  EXPECT_TRUE(splash->Show());
  auto calls = fake->ShowCalls();
  ASSERT_EQ(calls.size(), 4u);
  // One row per show in call order. Plain Show(), and Show(nullptr) after the top placement, both
  // give Bottom with offset 0, so the options of one show do not carry over to the next.
  struct Expected {
    VelmoraAdType type;
    VelmoraBannerAlignment alignment;
    int offset;
  } expected[] = {{VelmoraAdType::Banner, VelmoraBannerAlignment::Bottom, 0},
                  {VelmoraAdType::Banner, VelmoraBannerAlignment::Top, 20},
                  {VelmoraAdType::Banner, VelmoraBannerAlignment::Bottom, 0},
                  {VelmoraAdType::Splash, VelmoraBannerAlignment::Bottom, 0}};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].type, expected[i].type);
    ASSERT_TRUE(calls[i].options.has_value());
    EXPECT_EQ(calls[i].options->BannerAlignment, expected[i].alignment);
    EXPECT_EQ(calls[i].options->BannerOffset, expected[i].offset);
  }
  EXPECT_TRUE(Lines(LogLevel::Warning).empty());
}

TEST_F(VelmoraAdTest, DestroyUnregistersCallsBridgeAndMayRepeat) {
  auto ad = Make<VelmoraInterstitialAd>(5, "gone");
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry("gone"));
  ad->Destroy();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(VelmoraAdEventRouter::HasEntry("gone"));
  // Repeating is allowed but not swallowed: each call goes to the bridge, hence "gone" twice in
  // the list.
  ad->Destroy();
  EXPECT_THAT(fake->DestroyedHandles(), ElementsAre("gone", "gone"));
  // Subscribed after the destroy, so an empty trace means that the event did not reach the advert:
  // the router no longer has an entry for its handle.
  Trace(*ad);
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"gone","eventName":"show"})");
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(ad->Show());  // a destroyed advert warns and still asks the bridge
  EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);
}

TEST_F(VelmoraAdTest, IsValidAsksBridgeEveryTime) {
  auto ad = Make<VelmoraSplashAd>();
  EXPECT_TRUE(ad->IsValid());
  fake->SetAdValid(false);
  EXPECT_FALSE(ad->IsValid());
  // Two checks for two calls: the answer is not cached, so the change to false shows at once.
  EXPECT_EQ(fake->ValidityChecks(), 2);
}

TEST_F(VelmoraAdTest, ConstructionRefusesMissingBridgeOrHandle) {
  // The third case has both missing and expects "bridge", which fixes the order of the checks.
  struct Case {
    std::shared_ptr<IVelmoraPlatformBridge> bridge;
    VelmoraPlatformAdHandlePtr handle;
    const char* param;
  } cases[] = {{nullptr, VelmoraPlatformAdHandle::CreateStub(), "bridge"},
               {fake, nullptr, "platformHandle"},
               {nullptr, nullptr, "bridge"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    try {
      VelmoraInterstitialAd::Create(c.bridge, c.handle, 1);
      FAIL() << "no error raised";
    } catch (const VelmoraArgumentNullError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
  // The refusal has to come before the router entry is made, or a failed construction would leave
  // an entry without an advert.
  EXPECT_EQ(VelmoraAdEventRouter::EntryCount(), 0u);
}

TEST_F(VelmoraAdTest, EachKindRaisesEventThenListener) {
  // The skip list has one entry because TraceListener has no call for a skip; the event alone is
  // expected.
  std::vector<std::string> expectedFor[] = {{"Shown", "listener show"}, {"Clicked", "listener click"},
                                            {"Closed", "listener close"}, {"Skipped"}};
  const char* names[] = {"show", "click", "close", "skip"};
  auto listener = std::make_shared<TraceListener>(trace);
  auto reward = Make<VelmoraRewardVideoAd>(1, "r");
  auto interstitial = Make<VelmoraInterstitialAd>(2, "i");
  auto banner = Make<VelmoraBannerAd>(3, "b");
  auto splash = Make<VelmoraSplashAd>(4, "s");
  reward->SetInteractionListener(listener);
  interstitial->SetInteractionListener(listener);
  banner->SetInteractionListener(listener);
  splash->SetInteractionListener(listener);
  for (VelmoraAd* ad : std::initializer_list<VelmoraAd*>{reward.get(), interstitial.get(), banner.get(), splash.get()}) {
    Trace(*ad);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(names[i]) + " on slot " + ad->SlotId());
      trace.clear();
      // Handed straight to the advert, without the router's JSON and handle lookup, so only the
      // advert's own mapping is tested.
      VelmoraLayerAccess::HandleNativeEvent(*ad, Event(names[i]));
      EXPECT_EQ(trace, expectedFor[i]);
    }
    trace.clear();
    VelmoraLayerAccess::HandleNativeEvent(*ad, Event("Show"));  // names compare case-sensitively
    VelmoraLayerAccess::HandleNativeEvent(*ad, Event("unknown"));
    VelmoraLayerAccess::HandleNativeEvent(*ad, Event(""));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(ad->IsLoaded());  // events never change the load flag
  }
}

TEST_F(VelmoraAdTest, RewardEventRaisesRewardVerifiedThenListenerWithSameArgs) {
  auto ad = Make<VelmoraRewardVideoAd>();
  auto listener = std::make_shared<TraceListener>(trace);
  ad->SetRewardAdInteractionListener(listener);
  const VelmoraRewardVerificationEventArgs* seen = nullptr;
  ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) {
    trace.push_back("RewardVerified");
    seen = &args;
    EXPECT_TRUE(args.IsVerified());
    EXPECT_EQ(args.RewardAmount(), 1);
    EXPECT_EQ(args.RewardName(), "");
    EXPECT_EQ(args.Code(), 0);
    EXPECT_EQ(args.Message(), "");
  });
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("show"));
  // The missing name and message have to reach the handlers as empty strings.
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("reward", std::make_shared<VelmoraNativeEventData>(true, 1, std::nullopt, 0, std::nullopt)));
  EXPECT_THAT(trace, ElementsAre("listener show", "RewardVerified", "listener reward"));
  EXPECT_NE(seen, nullptr);
  // Equal addresses show that event and listener got the same object, not two copies.
  EXPECT_EQ(seen, listener->rewardArgs);

  trace.clear();
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("reward"));  // without data: nothing
  // This also clears the listener set through SetRewardAdInteractionListener, so both setters work
  // on one listener and the show below reaches nobody.
  ad->SetInteractionListener(nullptr);
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("show"));
  EXPECT_TRUE(trace.empty());
}

// A native side that sends rewards before the show or more than one per show must not pay more than once.
TEST_F(VelmoraAdTest, AtMostOneRewardPerShowAndOnlyAfterIt) {
  const std::string early = "[Velmora] Dropped a reward event that came before the advert was shown. Slot=123";
  const std::string again = "[Velmora] Dropped a second reward event for one show of the advert. Slot=123";
  // A show allows one reward, and two shows in a row still allow one. In {show, reward, reward,
  // close, reward} the first reward pays and the other two each warn with again, so rewards is 1.
  // In {reward, show, reward} the first is dropped with early and does not use up the reward of
  // the later show.
  struct Case {
    std::vector<const char*> events;
    int rewards;
    std::vector<std::string> warnings;
  } cases[] = {
      {{"show", "reward", "close"}, 1, {}},
      {{"reward", "show", "reward"}, 1, {early}},
      {{"show", "reward", "reward", "close", "reward"}, 1, {again, again}},
      {{"show", "reward", "show", "reward"}, 2, {}},  // shown twice: paid twice
      {{"show", "show", "reward", "reward"}, 1, {again}},
      {{"show", "click", "skip", "close"}, 0, {}},
  };
  auto data = std::make_shared<VelmoraNativeEventData>(true, 1, "gold", 0, "ok");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.events));
    auto ad = Make<VelmoraRewardVideoAd>(123);
    auto listener = std::make_shared<TraceListener>(trace);
    ad->SetInteractionListener(listener);
    int rewards = 0;
    ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs&) { ++rewards; });
    trace.clear();
    sink->Clear();
    // Only reward events carry data, because one without data raises nothing and would make the
    // count wrong.
    for (const char* name : c.events) VelmoraLayerAccess::HandleNativeEvent(*ad, Event(name, std::string(name) == "reward" ? data : nullptr));
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "listener reward"), c.rewards);
    EXPECT_EQ(Lines(LogLevel::Warning), c.warnings);
    // Takes the handle out of the router before the next case makes an advert with the same id.
    ad->Destroy();
  }
}

// Where a full-screen advert stands: the library's own "covering"/"uncovered" events, else the app's life
// cycle after an accepted show (a phone pauses the app under the advert's Activity). Once the library
// reports, the life cycle no longer speaks for it: a desktop window minimised and restored under a shown
// advert is not the advert leaving.
TEST_F(VelmoraAdTest, TheCoverStateFollowsTheLibraryElseTheAppsLifeCycle) {
  // In the first row show arms the advert, the first pause raises Covering and the first resume
  // Uncovered; the second pause and resume raise nothing, as that show is used up. In "the
  // library's report", covering raises Covering and the following pause and resume change nothing,
  // so the advert still covers at the end. In "the library's leaving", uncovered ends the cover
  // that the pause began, and the later resume does not raise Uncovered again.
  struct Case {
    const char* name;
    bool banner;
    std::vector<std::string> steps;  // show, refused (a show the bridge refuses), pause, resume, covering, uncovered
    std::vector<std::string> raised;
    bool coveringAtEnd;
  } cases[] = {
      {"the life cycle after a show", false, {"show", "pause", "resume", "pause", "resume"}, {"Covering", "Uncovered"}, false},
      {"the life cycle without a show", false, {"pause", "resume"}, {}, false},
      {"a refused show", false, {"refused", "pause", "resume"}, {}, false},
      {"the library's report", false, {"show", "covering", "pause", "resume"}, {"Covering"}, true},
      {"the library's leaving", false, {"show", "pause", "uncovered", "resume"}, {"Covering", "Uncovered"}, false},
      {"a banner", true, {"show", "pause", "resume"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the layer and replaces the engine, so no life-cycle state from one case reaches the
    // next.
    StartFreshEngine();
    std::shared_ptr<VelmoraAd> ad;
    if (c.banner) ad = Make<VelmoraBannerAd>();
    else ad = Make<VelmoraRewardVideoAd>();
    std::vector<std::string> raised;
    ad->Covering.Add([&] { raised.push_back("Covering"); });
    ad->Uncovered.Add([&] { raised.push_back("Uncovered"); });
    for (const std::string& step : c.steps) {
      fake->SetShowResult(step != "refused");
      if (step == "show" || step == "refused") ad->Show();
      else if (step == "pause" || step == "resume") ombrix::Application::SetInBackground(step == "pause");
      else VelmoraLayerAccess::HandleNativeEvent(*ad, Event(step.c_str()));
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(ad->IsCovering(), c.coveringAtEnd);
  }
}

TEST_F(VelmoraAdTest, RewardEventOnOtherKindsDoesNothing) {
  // The data is complete, so the empty trace comes from the kind of advert and not from a missing
  // payload.
  auto data = std::make_shared<VelmoraNativeEventData>(true, 1, "gold", 0, "ok");
  auto listener = std::make_shared<TraceListener>(trace);
  auto interstitial = Make<VelmoraInterstitialAd>(1, "i");
  auto banner = Make<VelmoraBannerAd>(2, "b");
  auto splash = Make<VelmoraSplashAd>(3, "s");
  interstitial->SetInteractionListener(listener);
  banner->SetInteractionListener(listener);
  splash->SetInteractionListener(listener);
  for (VelmoraAd* ad : std::initializer_list<VelmoraAd*>{interstitial.get(), banner.get(), splash.get()}) {
    Trace(*ad);
    VelmoraLayerAccess::HandleNativeEvent(*ad, Event("reward", data));
  }
  EXPECT_TRUE(trace.empty());
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(VelmoraAdTest, DeprecatedRewardAdBehavesAsRewardVideo) {
  // Made without Make, so it is not marked loaded; IsLoaded is false below for that reason and not
  // because of the show event.
  auto ad = VelmoraRewardAd::Create(fake, VelmoraPlatformAdHandle::FromNative("old"), 9);
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry("old"));
  int rewards = 0;
  ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) { rewards += args.RewardAmount(); });
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("show"));
  // The verified flag is false here and the event is still raised with amount 4, so a handler that
  // pays out has to look at IsVerified itself.
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("reward", std::make_shared<VelmoraNativeEventData>(false, 4, "", 1, "")));
  EXPECT_EQ(rewards, 4);
  EXPECT_FALSE(ad->IsLoaded());
  ad->Show();
  EXPECT_EQ(fake->ShowCalls().at(0).type, VelmoraAdType::RewardVideo);
}
#pragma GCC diagnostic pop

TEST_F(VelmoraAdTest, HandlersRunInOrderAndRemovalTakesEffectFromNextRaise) {
  auto ad = Make<VelmoraInterstitialAd>();
  // Declared before the first handler, which captures it by reference, and filled by the Add after
  // it; the handler reads it only when the event is raised.
  VelmoraEventToken second = 0;
  ad->Closed.Add([&] {
    trace.push_back("first");
    // Removing during a raise does not change that raise: "second" still runs in the first close
    // and is missing from the second.
    ad->Closed.Remove(second);
  });
  second = ad->Closed.Add([&] { trace.push_back("second"); });
  ad->Closed.Add([&] { trace.push_back("third"); });
  // An empty handler is not stored and gives token 0; Count below ends at 2 with the two remaining
  // real handlers.
  EXPECT_EQ(ad->Closed.Add(nullptr), 0u);
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("close"));
  EXPECT_THAT(trace, ElementsAre("first", "second", "third"));
  trace.clear();
  VelmoraLayerAccess::HandleNativeEvent(*ad, Event("close"));
  EXPECT_THAT(trace, ElementsAre("first", "third"));
  EXPECT_FALSE(ad->Closed.Remove(second));
  EXPECT_EQ(ad->Closed.Count(), 2u);
}

}  // namespace
}  // namespace velmora
