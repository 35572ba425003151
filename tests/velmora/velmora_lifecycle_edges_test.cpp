// Every public call of the advertising layer where a game may make it too early or too late: before
// Init (the engine running, nothing initialised) and after shutdown (the layer reset and its engine gone,
// with the loader and adverts of the earlier life still held). None may crash; each gives the result the
// table states, and what waits for a main thread runs once an engine starts again.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <type_traits>

#include "velmora/velmora.h"
#include "velmora_layer_fixture.h"

namespace velmora {
namespace {

enum class Phase { BeforeInit, AfterShutdown };

std::shared_ptr<const VelmoraAdRequest> Request() { return VelmoraAdRequest::Builder().WithSpaceId(901).Build(); }
std::shared_ptr<const VelmoraAdConfig> Config() { return VelmoraAdConfig::Builder().WithMediaId(42).Build(); }

// What the callbacks of one call reported, as text; "pending" while none that was handed out has run.
struct Reports {
  std::string text = "pending";
  bool handedOut = false;
  VelmoraErrorCallback Failure() {
    handedOut = true;
    return [this](const VelmoraError& e) { text = "failure " + e.Code(); };
  }
  template <class... Args>
  std::function<void(Args...)> Success(std::string what) {
    handedOut = true;
    return [this, what](Args...) { text = what; };
  }
};

// What the game holds of the layer: a loader and one advert of each kind.
struct Held {
  std::shared_ptr<testing::VelmoraFakePlatformBridge> bridge;  // what the native side was asked
  std::unique_ptr<VelmoraAdNative> loader;
  std::shared_ptr<VelmoraRewardVideoAd> reward;
  std::shared_ptr<VelmoraInterstitialAd> interstitial;
  std::shared_ptr<VelmoraBannerAd> banner;
  std::shared_ptr<VelmoraSplashAd> splash;
};

// The layer in one phase, with what the game loaded before it.
class VelmoraLifecycleEdgesTest : public VelmoraLayerTest {
 protected:
  void Enter(Phase phase) {
    StartFreshEngine();
    if (phase == Phase::AfterShutdown) VelmoraAdSdk::Init(Config());
    held = {};
    held.bridge = fake;
    held.loader = VelmoraAdManager::CreateAdNative();
    held.loader->LoadRewardVideoAd(Request(), [this](auto ad) { held.reward = ad; });
    held.loader->LoadInterstitialAd(Request(), [this](auto ad) { held.interstitial = ad; });
    held.loader->LoadBannerAd(Request(), [this](auto ad) { held.banner = ad; });
    held.loader->LoadSplashAd(Request(), [this](auto ad) { held.splash = ad; });
    ASSERT_TRUE(held.reward && held.interstitial && held.banner && held.splash);
    if (phase == Phase::AfterShutdown) {
      testing::ResetVelmoraForTesting();  // the fake forgets what it was asked too
      engine.reset();
    }
  }

  // Starts an engine again without resetting the layer, and runs a frame: what was queued runs.
  void RestartEngine() {
    engine = std::make_unique<ombrix::Engine>();
    engine->Start("VelmoraTestScene");
    engine->Step();
  }

  Held held;
};

std::string Text(bool value) { return value ? "true" : "false"; }

using Call = std::function<std::string(Held&, Reports&)>;

struct Case {
  const char* call;
  Call run;
  std::string beforeInit, afterShutdown;
};

// A call whose answer is its return value.
template <class Answer>
Call Returns(Answer (*call)(Held&)) {
  return [call](Held& held, Reports&) {
    if constexpr (std::is_same_v<Answer, bool>) return Text(call(held));
    else return std::string(call(held));
  };
}

// A typed load through the held loader (with a request or a null one), answered by its callbacks.
template <class Ad>
Call Load(void (VelmoraAdNative::*load)(std::shared_ptr<const VelmoraAdRequest>, VelmoraAdNative::LoadedCallback<Ad>,
                                        VelmoraErrorCallback),
          bool withRequest = true) {
  return [load, withRequest](Held& held, Reports& r) {
    ((*held.loader).*load)(withRequest ? Request() : nullptr, r.Success<std::shared_ptr<Ad>>("loaded"), r.Failure());
    return r.text;
  };
}

using FeedLoadCall = void (VelmoraAdNative::*)(std::shared_ptr<const VelmoraAdRequest>,
                                               VelmoraAdNative::FeedLoadedCallback, VelmoraErrorCallback);
Call FeedLoad(FeedLoadCall load) {
  return [load](Held& held, Reports& r) {
    ((*held.loader).*load)(Request(), {}, r.Failure());
    return r.text;
  };
}

Call Init(std::shared_ptr<const VelmoraAdConfig> (*config)()) {
  return [config](Held&, Reports& r) {
    VelmoraAdSdk::Init(config(), r.Success<const VelmoraInitResult&>("success"), r.Failure());
    return r.text;
  };
}

// A permission request, answered by how many the native side was asked for.
Call AskPermission(void (*ask)()) {
  return [ask](Held& held, Reports&) {
    ask();
    return "asked " + std::to_string(held.bridge->PermissionRequests());
  };
}

std::shared_ptr<const VelmoraAdConfig> NoConfig() { return nullptr; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
const Case kCases[] = {
    {"VelmoraAdSdk::IsInitialized", Returns(+[](Held&) { return VelmoraAdSdk::IsInitialized(); }), "false", "false"},
    {"VelmoraAdSdk::Init", Init(Config), "success", "pending"},
    {"VelmoraAdSdk::Init(null)", Init(NoConfig), "failure invalid_config", "pending"},
    {"VelmoraAdSdk::RequestPermissionIfNecessary", AskPermission(VelmoraAdSdk::RequestPermissionIfNecessary), "asked 1",
     "asked 1"},
    {"VelmoraAdSdk::RequestPermissionIfNeeded", AskPermission(VelmoraAdSdk::RequestPermissionIfNeeded), "asked 1",
     "asked 1"},
    {"VelmoraAdSdk::GetVersion", Returns(+[](Held&) { return VelmoraAdSdk::GetVersion(); }), "fake-1.0", "fake-1.0"},
    {"VelmoraAdSdk::GetSdkVersion", Returns(+[](Held&) { return VelmoraAdSdk::GetSdkVersion(); }), "fake-1.0",
     "fake-1.0"},
    {"VelmoraAdSdk::IsMainThread", Returns(+[](Held&) { return VelmoraAdSdk::IsMainThread(); }), "true", "false"},
    {"VelmoraAdSdk::DispatchToMainThread",
     [](Held&, Reports& r) {
       VelmoraAdSdk::DispatchToMainThread(r.Success<>("ran"));
       return r.text;
     },
     "ran", "pending"},
    {"VelmoraAdManager::CurrentConfig", Returns(+[](Held&) { return VelmoraAdManager::CurrentConfig() != nullptr; }),
     "false", "false"},
    {"VelmoraAdManager::CreateAdNative", Returns(+[](Held&) { return VelmoraAdManager::CreateAdNative() != nullptr; }),
     "true", "true"},
    {"VelmoraAdNative::Create", Returns(+[](Held&) { return VelmoraAdNative::Create() != nullptr; }), "true", "true"},
    {"VelmoraAdNative::LoadRewardVideoAd", Load(&VelmoraAdNative::LoadRewardVideoAd), "loaded", "pending"},
    {"VelmoraAdNative::LoadInterstitialAd", Load(&VelmoraAdNative::LoadInterstitialAd), "loaded", "pending"},
    {"VelmoraAdNative::LoadBannerAd", Load(&VelmoraAdNative::LoadBannerAd), "loaded", "pending"},
    {"VelmoraAdNative::LoadSplashAd", Load(&VelmoraAdNative::LoadSplashAd), "loaded", "pending"},
    {"VelmoraAdNative::LoadRewardVideoAd(null)", Load(&VelmoraAdNative::LoadRewardVideoAd, false),
     "failure invalid_request", "failure invalid_request"},
    {"VelmoraAdNative::LoadExpressFeedAd", FeedLoad(&VelmoraAdNative::LoadExpressFeedAd), "failure not_supported",
     "failure not_supported"},
    {"VelmoraAdNative::LoadNativeFeedAd", FeedLoad(&VelmoraAdNative::LoadNativeFeedAd), "failure not_supported",
     "failure not_supported"},
    {"VelmoraRewardVideoAd::Show", Returns(+[](Held& h) { return h.reward->Show(); }), "true", "true"},
    {"VelmoraInterstitialAd::Show", Returns(+[](Held& h) { return h.interstitial->Show(); }), "true", "true"},
    {"VelmoraBannerAd::Show", Returns(+[](Held& h) { return h.banner->Show(VelmoraAdShowOptions{}); }), "true", "true"},
    {"VelmoraSplashAd::Show", Returns(+[](Held& h) { return h.splash->Show(); }), "true", "true"},
    {"VelmoraAd::IsValid", Returns(+[](Held& h) { return h.interstitial->IsValid(); }), "true", "true"},
    {"VelmoraAd::IsLoaded", Returns(+[](Held& h) { return h.banner->IsLoaded(); }), "true", "true"},
    {"VelmoraAd::SlotId and HandleId",
     Returns(+[](Held& h) { return h.splash->SlotId() + " " + h.splash->HandleId(); }), "901 fake-ad-4",
     "901 fake-ad-4"},
    {"VelmoraAd::Destroy twice",
     Returns(+[](Held& h) {
       h.reward->Destroy();
       h.reward->Destroy();
       return std::to_string(h.bridge->DestroyedHandles().size()) + " destroyed, loaded " + Text(h.reward->IsLoaded());
     }),
     "2 destroyed, loaded false", "2 destroyed, loaded false"},
    {"VelmoraRewardAdBase::SetInteractionListener and VelmoraEvent::Add",
     Returns(+[](Held& h) {
       h.reward->SetInteractionListener(nullptr);
       h.reward->Shown.Add([] {});
       return "done";
     }),
     "done", "done"},
};
#pragma GCC diagnostic pop

TEST_F(VelmoraLifecycleEdgesTest, EveryPublicCallBeforeInitAndAfterShutdownGivesItsStatedResult) {
  for (Phase phase : {Phase::BeforeInit, Phase::AfterShutdown}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.call) + (phase == Phase::BeforeInit ? " before Init" : " after shutdown"));
      Enter(phase);
      Reports reports;
      EXPECT_EQ(c.run(held, reports), phase == Phase::BeforeInit ? c.beforeInit : c.afterShutdown);
      if (reports.handedOut && reports.text == "pending") {
        RestartEngine();
        EXPECT_EQ(reports.text, c.beforeInit) << "what waited for the main thread runs under the next engine";
      }
    }
  }
}

}  // namespace
}  // namespace velmora
