// The facade's initialisation states: null configuration, bridge success, null and unsuccessful
// results, failures with and without an error, Init after success, worker-thread outcomes; and the
// permission and version pass-throughs.
#include <gmock/gmock.h>

#include "velmora/velmora_ad_manager.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_layer_fixture.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ombrix::LogLevel;
using testing::VelmoraFakeReportMode;

// What the callbacks of one Init saw.
struct Outcome {
  std::vector<VelmoraInitResult> successes;
  std::vector<VelmoraError> failures;
  // Gets one entry for each callback of either kind, so comparing it with a single id also checks
  // that just one callback ran.
  std::vector<std::thread::id> threads;

  // Both callbacks hold this, so an Outcome must stay in place and alive until its Init has
  // reported; the tests with late outcomes step the engine while it is still in scope.
  void Init(std::shared_ptr<const VelmoraAdConfig> config) {
    VelmoraAdSdk::Init(
        std::move(config),
        [this](const VelmoraInitResult& r) {
          successes.push_back(r);
          threads.push_back(std::this_thread::get_id());
        },
        [this](const VelmoraError& e) {
          failures.push_back(e);
          threads.push_back(std::this_thread::get_id());
        });
  }
};

// Returns a new object on each call, so a test that compares CurrentConfig() by pointer has to
// keep the one it passed.
std::shared_ptr<const VelmoraAdConfig> Config() { return VelmoraAdConfig::Builder().WithMediaId(42).Build(); }

using VelmoraAdSdkTest = VelmoraLayerTest;

TEST_F(VelmoraAdSdkTest, NullConfigFailsBeforeReturningAndClearsConfig) {
  Outcome outcome;
  outcome.Init(nullptr);
  // No engine step comes before this check: on the main thread a null configuration is answered
  // before Init returns.
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0].Code(), "invalid_config");
  EXPECT_EQ(outcome.failures[0].Message(), "VelmoraAdConfig cannot be null");
  EXPECT_THAT(Lines(LogLevel::Error),
              ElementsAre("VelmoraError(Code=invalid_config, Message=VelmoraAdConfig cannot be null, Adapter=, Network=)"));
  EXPECT_EQ(VelmoraAdManager::CurrentConfig(), nullptr);
  EXPECT_FALSE(VelmoraAdSdk::IsInitialized());
  EXPECT_TRUE(fake->InitCalls().empty());
}

TEST_F(VelmoraAdSdkTest, NullConfigAfterFailedInitClearsTheConfig) {
  // Init has to fail here. After a success the null call below would be answered with
  // already_initialized and would leave the configuration alone.
  fake->FailInit(VelmoraError("x", "y"));
  VelmoraAdSdk::Init(Config());
  ASSERT_NE(VelmoraAdManager::CurrentConfig(), nullptr);
  VelmoraAdSdk::Init(nullptr);
  EXPECT_EQ(VelmoraAdManager::CurrentConfig(), nullptr);
}

TEST_F(VelmoraAdSdkTest, SuccessInitialisesAndSecondInitReportsAlreadyInitialized) {
  auto config = Config();
  Outcome first;
  first.Init(config);
  ASSERT_EQ(first.successes.size(), 1u);
  EXPECT_EQ(first.successes[0].Message(), "fake_bridge");
  EXPECT_TRUE(VelmoraAdSdk::IsInitialized());
  EXPECT_EQ(VelmoraAdManager::CurrentConfig(), config);
  ASSERT_EQ(fake->InitCalls().size(), 1u);
  EXPECT_EQ(fake->InitCalls()[0].MediaId, 42);

  // The second round passes a null configuration. It reports success too, so the initialised check
  // must come before the null check, and the stored configuration must survive.
  for (auto again : {Config(), std::shared_ptr<const VelmoraAdConfig>()}) {
    Outcome second;
    second.Init(again);
    ASSERT_EQ(second.successes.size(), 1u);
    EXPECT_TRUE(second.successes[0].Success());
    EXPECT_EQ(second.successes[0].Message(), "already_initialized");
    EXPECT_TRUE(second.failures.empty());
  }
  // Still the one call from the first Init: repeated calls are answered without asking the bridge.
  EXPECT_EQ(fake->InitCalls().size(), 1u);
  EXPECT_EQ(VelmoraAdManager::CurrentConfig(), config);
  EXPECT_THAT(Lines(LogLevel::Info), ElementsAre("[Velmora] Initialize called, but SDK is already initialized.",
                                                 "[Velmora] Initialize called, but SDK is already initialized."));
}

TEST_F(VelmoraAdSdkTest, BridgeOutcomesTable) {
  struct Case {
    const char* name;
    std::function<void(testing::VelmoraFakePlatformBridge&)> script;
    bool reachesSuccess;
    // For the "ok without message" case nullopt is the expected value itself, meaning a result
    // with no message, and not a sign that the check is skipped.
    std::optional<std::string> message;  // result message, or error code on failure
    std::string errorMessage;
    bool initialized;
  } cases[] = {
      {"null result", [](auto& f) { f.SucceedInit(std::nullopt); }, true, "bridge_returned_null", "", false},
      {"unsuccessful result", [](auto& f) { f.SucceedInit(VelmoraInitResult::Failed("nope")); }, true, "nope", "",
       false},
      {"null error", [](auto& f) { f.FailInit(std::nullopt); }, false, "bridge_error", "Initialization failed", false},
      {"bridge error", [](auto& f) { f.FailInit(VelmoraError("android_init_failed", "Bridge returned false")); },
       false, "android_init_failed", "Bridge returned false", false},
      {"ok without message", [](auto& f) { f.SucceedInit(VelmoraInitResult::Ok()); }, true, std::nullopt, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an uninitialised facade, since one success would turn later cases into
    // already_initialized. The script must be in place before Init because the fake answers within
    // that call.
    StartFreshEngine();
    c.script(*fake);
    auto config = Config();
    Outcome outcome;
    outcome.Init(config);
    // A null or unsuccessful result still goes to the success callback; the failure callback is
    // for outcomes the bridge reports as errors. A caller therefore has to look at the result, not
    // just at which callback ran.
    if (c.reachesSuccess) {
      ASSERT_EQ(outcome.successes.size(), 1u);
      EXPECT_TRUE(outcome.failures.empty());
      EXPECT_EQ(outcome.successes[0].Message(), c.message);
    } else {
      ASSERT_EQ(outcome.failures.size(), 1u);
      EXPECT_TRUE(outcome.successes.empty());
      EXPECT_EQ(outcome.failures[0].Code(), c.message);
      EXPECT_EQ(outcome.failures[0].Message(), c.errorMessage);
    }
    EXPECT_EQ(VelmoraAdSdk::IsInitialized(), c.initialized);
    // The configuration stays in place even when the bridge fails; passing null is what clears it.
    EXPECT_EQ(VelmoraAdManager::CurrentConfig(), config);
  }
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(VelmoraAdSdkTest, InitWithoutCallbacksStillInitialises) {
  VelmoraAdSdk::Init(Config());
  EXPECT_TRUE(VelmoraAdSdk::IsInitialized());
  // Without the fresh engine the next Init would find the SDK initialised and would not take the
  // null configuration path.
  StartFreshEngine();
  VelmoraAdSdk::Init(nullptr);  // and a failure without callbacks is only logged
  EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

TEST_F(VelmoraAdSdkTest, OutcomeReportedFromWorkerThreadReachesCallerOnMainThread) {
  fake->SetReportMode(VelmoraFakeReportMode::WorkerThread);
  Outcome outcome;
  outcome.Init(Config());
  fake->JoinWorkers();
  // The worker has reported and ended, but neither the callback nor the initialised state changes
  // until the engine steps.
  EXPECT_TRUE(outcome.successes.empty());
  EXPECT_FALSE(VelmoraAdSdk::IsInitialized());
  EXPECT_EQ(VelmoraAdManager::CurrentConfig()->MediaId(), 42);  // Requested: config applied before the bridge
  engine->Step();
  ASSERT_EQ(outcome.successes.size(), 1u);
  EXPECT_THAT(outcome.threads, ElementsAre(mainThread));
  EXPECT_TRUE(VelmoraAdSdk::IsInitialized());
}

TEST_F(VelmoraAdSdkTest, InitFromWorkerThreadReportsOnMainThread) {
  Outcome outcome;
  // The same null configuration that is answered at once on the main thread is deferred here,
  // because callbacks must not run on the worker.
  std::thread([&] { outcome.Init(nullptr); }).join();
  EXPECT_TRUE(outcome.failures.empty());
  engine->Step();
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_THAT(outcome.threads, ElementsAre(mainThread));
}

TEST_F(VelmoraAdSdkTest, TwoPendingInitsBothAskBridgeAndLastOutcomeDecides) {
  // Manual mode holds outcomes until CompletePending, which keeps the first Init open while the
  // second one starts.
  fake->SetReportMode(VelmoraFakeReportMode::Manual);
  Outcome first, second;
  first.Init(Config());
  auto secondConfig = VelmoraAdConfig::Builder().WithMediaId(7).Build();
  second.Init(secondConfig);
  // A pending Init does not count as initialised, so the second call goes to the bridge and its
  // configuration replaces the first before either outcome is known.
  EXPECT_EQ(fake->InitCalls().size(), 2u);
  EXPECT_EQ(VelmoraAdManager::CurrentConfig(), secondConfig);
  fake->FailInit(std::nullopt);  // scripts later calls only; the held ones succeed
  fake->CompletePending();
  EXPECT_EQ(first.successes.size(), 1u);
  EXPECT_EQ(second.successes.size(), 1u);
  EXPECT_TRUE(VelmoraAdSdk::IsInitialized());
}

TEST_F(VelmoraAdSdkTest, VersionAndPermissionPassThroughWithoutInit) {
  EXPECT_EQ(VelmoraAdSdk::GetVersion(), "fake-1.0");
  fake->SetSdkVersion(std::nullopt);
  // A bridge without a version gives "unknown", so callers get text in either case.
  EXPECT_EQ(VelmoraAdSdk::GetVersion(), "unknown");
  VelmoraAdSdk::RequestPermissionIfNecessary();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  EXPECT_EQ(VelmoraAdSdk::GetSdkVersion(), "unknown");
  VelmoraAdSdk::RequestPermissionIfNeeded();
#pragma GCC diagnostic pop
  EXPECT_EQ(fake->PermissionRequests(), 2);
  // Two GetVersion calls and one GetSdkVersion make three, so the version is asked for each time
  // and not cached.
  EXPECT_EQ(fake->VersionRequests(), 3);
  EXPECT_FALSE(VelmoraAdSdk::IsInitialized());
}

}  // namespace
}  // namespace velmora
