// AndroidVelmoraBridge against the simulated library in the real JVM: the initialize arguments, the
// load-callback table, outcomes from Java threads arriving on the main thread, show/destroy/validity,
// version and permission, and every failure row (a Java exception in each call included).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "android/android_velmora_bridge.h"
#include "nlohmann/json.hpp"
#include "velmora_android_test_support.h"

namespace velmora {
namespace {

using testing::AndroidTest;
using testing::SimControl;

// Drives AndroidVelmoraBridge against a simulated advertising library in a real JVM and checks
// both what reaches Java and what comes back. The fixture initialises a bridge before each test;
// Load then starts a load and returns a record that its callbacks fill in. Failures found while
// the load call runs are in the record when Load returns, whereas outcomes from Java listeners
// need Settle, or engine steps on the real clock, before they show. SimControl sets up the
// library's next answers, failures or exceptions beforehand and afterwards reports call counts and
// the last arguments.
constexpr std::int64_t kSlot = 10086;

// Successes and failures are counted rather than flagged, so an outcome delivered twice fails a
// test just as a lost one does.
struct LoadOutcome {
  int successes = 0;
  int failures = 0;
  VelmoraPlatformAdHandlePtr handle;
  std::optional<VelmoraError> error;
  // Starts true and can only be cleared by a callback, so it proves nothing unless a success or
  // failure was counted as well.
  bool onMainThread = true;
};

class AndroidVelmoraBridgeTest : public AndroidTest {
 protected:
  // The base class is set up before the bridge makes its first Java call. The result of this
  // Initialize is ignored, and tests that care about initialisation call it again with their own
  // options.
  void SetUp() override {
    AndroidTest::SetUp();
    bridge_ = std::make_shared<AndroidVelmoraBridge>();
    VelmoraPlatformInitOptions options = ValidOptions();
    bridge_->Initialize(&options, nullptr, nullptr);
  }

  // Sets just an id above zero and a non-empty key, which is enough for Initialize to succeed.
  // Tests change single fields from here, so a different result comes from the field they changed.
  static VelmoraPlatformInitOptions ValidOptions() {
    VelmoraPlatformInitOptions options;
    options.MediaId = 5001;
    options.MediaKey = std::string(64, 'k');
    return options;
  }

  // Starts a load of `type` whose outcome is recorded in the returned record.
  std::shared_ptr<LoadOutcome> Load(VelmoraAdType type = VelmoraAdType::RewardVideo, std::int64_t slot = kSlot) {
    // Shared by both callbacks and the caller, so a callback that runs late still writes to a live
    // record even if the test has dropped its copy.
    auto outcome = std::make_shared<LoadOutcome>();
    // Taken from the calling thread, so Load must itself be called on the main thread for
    // onMainThread to mean anything.
    const auto mainThread = std::this_thread::get_id();
    bridge_->LoadAd(
        type, VelmoraAdRequest::Builder().WithSpaceId(slot).WithRewardName("金币").WithRewardAmount(3).Build(),
        [outcome, mainThread](VelmoraPlatformAdHandlePtr handle) {
          outcome->successes++;
          outcome->handle = std::move(handle);
          outcome->onMainThread &= std::this_thread::get_id() == mainThread;
        },
        [outcome, mainThread](const VelmoraError& error) {
          outcome->failures++;
          outcome->error = error;
          outcome->onMainThread &= std::this_thread::get_id() == mainThread;
        });
    return outcome;
  }

  // Loads a reward video and waits for it. The check inside is an EXPECT, so after a failed load
  // the caller carries on with a null handle.
  VelmoraPlatformAdHandlePtr LoadedHandle() {
    auto outcome = Load();
    Settle(100);
    EXPECT_EQ(outcome->successes, 1);
    return outcome->handle;
  }

  std::shared_ptr<AndroidVelmoraBridge> bridge_;
};

// ---- Initialize ----

TEST_F(AndroidVelmoraBridgeTest, InitializePassesElevenArgumentsWithNullStringsAsEmpty) {
  VelmoraPlatformInitOptions options;  // every string null but the key, which the native library needs
  options.MediaId = 1;
  options.MediaKey = "k";
  options.EnableLog = true;
  // The bridge was already initialised in SetUp. Calling again still passes the new arguments to
  // Java, which the tests that change options rely on.
  bridge_->Initialize(&options, nullptr, nullptr);
  // The order is media id as text, channel, sub-channel, log flag, media name, key, client id,
  // configuration JSON, shake flag, media version, aggregation channel. The numeric id 1 arrives
  // as the string "1".
  EXPECT_EQ(SimControl::LastInitArguments(), R"(["1","","",true,"","k","","",false,"",""])");

  // Starting again from fresh options drops EnableLog, which is why the fourth argument is
  // expected to be false this time.
  options = ValidOptions();
  options.Channel = "store2";
  options.SubChannel = "sub";
  options.MediaName = "梦织";
  options.PlatformClientId = "client";
  options.MediaVersion = "1.0.3";
  options.AggregationChannel = "agg";
  options.ShakeEnabled = true;
  bridge_->Initialize(&options, nullptr, nullptr);
  // If no call was recorded, the text "null" parses to a JSON null and the comparison fails
  // instead of the parser throwing. Comparing parsed values also makes the escaping of the Chinese
  // name irrelevant.
  auto args = nlohmann::json::parse(SimControl::LastInitArguments().value_or("null"));
  EXPECT_EQ(args, nlohmann::json::parse(R"(["5001","store2","sub",false,"梦织",")" + std::string(64, 'k') +
                                        R"(","client","",true,"1.0.3","agg"])"));
}

TEST_F(AndroidVelmoraBridgeTest, ConfigurationJsonPrefersDataJson) {
  // An empty DataJson counts as absent, just like null, so both fall back to CustomConfigJson.
  // When neither has text, Java gets an empty string and not null.
  struct Case {
    const char* name;
    std::optional<std::string> dataJson;
    std::optional<std::string> customJson;
    std::string expected;
  } cases[] = {
      {"data wins", R"({"d":1})", R"({"c":1})", R"({"d":1})"},
      {"empty data falls back", "", R"({"c":1})", R"({"c":1})"},
      {"null data falls back", std::nullopt, R"({"c":1})", R"({"c":1})"},
      {"both empty", "", "", ""},
      {"both null", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelmoraPlatformInitOptions options = ValidOptions();
    options.DataJson = c.dataJson;
    options.CustomConfigJson = c.customJson;
    bridge_->Initialize(&options, nullptr, nullptr);
    // Index 7 is the configuration JSON among the eleven arguments.
    EXPECT_EQ(nlohmann::json::parse(SimControl::LastInitArguments().value_or("null"))[7], c.expected);
  }
}

TEST_F(AndroidVelmoraBridgeTest, InitializeReportsEachOutcomeOnTheMainThread) {
  // Either id is enough: MediaId 0 alone is refused, but MediaId 0 with AppId "legacy" succeeds. A
  // missing id or key gives invalid_config, while android_init_failed means that Java was called
  // and answered false.
  struct Case {
    const char* name;
    bool nullOptions;
    void (*change)(VelmoraPlatformInitOptions&);
    const char* code;  // null: success
    // For a success row this is the message of the result, not of an error.
    const char* message;
  } cases[] = {
      {"success", false, [](auto&) {}, nullptr, "android_bridge"},
      {"no app id", false, [](auto& o) { o.MediaId = 0; }, "invalid_config",
       "VelmoraAdConfig.MediaId must be greater than zero, or AppId set"},
      {"app id as text", false, [](auto& o) { o.MediaId = 0; o.AppId = "legacy"; }, nullptr, "android_bridge"},
      {"empty key", false, [](auto& o) { o.MediaKey = ""; }, "invalid_config", "VelmoraAdConfig.MediaKey cannot be empty"},
      {"no key", false, [](auto& o) { o.MediaKey.reset(); }, "invalid_config", "VelmoraAdConfig.MediaKey cannot be empty"},
      {"library refuses", false, [](auto& o) { o.DataJson = "{not json"; }, "android_init_failed",
       "Bridge returned false"},
      {"no options", true, [](auto&) {}, "android_invalid_options", "Initialization options cannot be null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelmoraPlatformInitOptions options = ValidOptions();
    c.change(options);
    std::optional<VelmoraInitResult> result;
    std::optional<VelmoraError> error;
    bridge_->Initialize(
        c.nullOptions ? nullptr : &options, [&](const std::optional<VelmoraInitResult>& r) { result = r; },
        [&](const std::optional<VelmoraError>& e) { error = e; });
    if (c.code) {  // reported before Initialize returned: the caller is the main thread
      ASSERT_TRUE(error.has_value());
      EXPECT_FALSE(result.has_value());
      EXPECT_EQ(error->Code(), c.code);
      EXPECT_EQ(error->Message(), c.message);
    } else {
      ASSERT_TRUE(result.has_value());
      EXPECT_FALSE(error.has_value());
      EXPECT_TRUE(result->Success());
      EXPECT_EQ(result->Message(), c.message);
    }
  }
}

// ---- Loads and the callback table ----

TEST_F(AndroidVelmoraBridgeTest, LoadAnswersAtOnceAndTheOutcomeArrivesLaterOnTheMainThread) {
  auto outcome = Load();
  // The entry is in the table as soon as the load call returns, before any outcome has come.
  EXPECT_EQ(bridge_->PendingLoadCount(), 1u);
  EXPECT_EQ(outcome->successes, 0);
  // LastLoadPayload is the request as Java received it: space id 10086, the reward name and the
  // amount 3, under their JSON names.
  EXPECT_EQ(nlohmann::json::parse(SimControl::LastLoadPayload().value_or("null")),
            nlohmann::json::parse(R"({"space_id":10086,"reward_name":"金币","reward_amount":3})"));
  Settle(100);
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(outcome->failures, 0);
  EXPECT_TRUE(outcome->onMainThread);
  ASSERT_TRUE(outcome->handle);
  // rfind with position 0 tests for a prefix, so this asks that the id starts with "reward_video-"
  // whatever follows.
  EXPECT_EQ(outcome->handle->DebugId().rfind("reward_video-", 0), 0u);
  EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
}

TEST_F(AndroidVelmoraBridgeTest, OnTheRealClockTheOutcomeComesAfterTheLatency) {
  // Puts the simulated library on real time, so the outcome comes by itself after the latency and
  // no Settle is needed.
  SimControl::UseManualClock(false);
  SimControl::SetLoadLatencyMillis(20);
  const auto start = std::chrono::steady_clock::now();
  auto outcome = Load();
  // Outcomes are handed over while the engine steps, so sleeping alone would never deliver one.
  // The five-second limit turns a lost callback into a failed check instead of a hang.
  while (outcome->successes == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    testing::TestEngine().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_TRUE(outcome->onMainThread);
  // The start time is taken before Load, so the measured time covers the whole latency. An outcome
  // after less than 20 ms would mean the delay was skipped.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
}

TEST_F(AndroidVelmoraBridgeTest, EachLoadTypeCallsItsJavaMethod) {
  // ExpressFeed is left out because the bridge refuses that type; the next test covers it.
  const std::pair<VelmoraAdType, const char*> cases[] = {{VelmoraAdType::RewardVideo, "loadRewardVideoAd"},
                                                         {VelmoraAdType::Interstitial, "loadInterstitialAd"},
                                                         {VelmoraAdType::Banner, "loadBannerAd"},
                                                         {VelmoraAdType::Splash, "loadSplashAd"}};
  for (const auto& [type, method] : cases) {
    SCOPED_TRACE(method);
    auto outcome = Load(type);
    // Calls are counted by method name, so each type must have reached its own Java method and
    // exactly once.
    EXPECT_EQ(SimControl::CallCount(method), 1);
    Settle(100);
    EXPECT_EQ(outcome->successes, 1);
  }
}

TEST_F(AndroidVelmoraBridgeTest, LoadsRefusedBeforeJavaAnswerWithTheirFailure) {
  auto noRequest = std::make_shared<LoadOutcome>();
  // Capturing by reference and passing no success callback both work here, because the refusal is
  // reported before the call returns.
  bridge_->LoadRewardVideoAd(nullptr, nullptr, [&](const VelmoraError& e) { noRequest->error = e; });
  ASSERT_TRUE(noRequest->error);
  EXPECT_EQ(noRequest->error->Code(), "invalid_request");
  EXPECT_EQ(noRequest->error->Message(), "Request cannot be null");

  auto feed = Load(VelmoraAdType::ExpressFeed);
  ASSERT_TRUE(feed->error);
  EXPECT_EQ(feed->error->Code(), "unsupported_type");
  EXPECT_EQ(feed->error->Message(), "Unsupported ad type: ExpressFeed");
  // Neither refused load may leave an entry, since no Java listener would ever come to remove it.
  EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
}

TEST_F(AndroidVelmoraBridgeTest, NullOrEmptyHandleIdIsInvalidAndKeepsNoEntry) {
  // Java may answer a load with an empty id or with null. Both must give the same failure, because
  // neither can serve as a key in the table.
  for (const std::optional<std::string>& answer : {std::optional<std::string>(""), std::optional<std::string>()}) {
    SimControl::AnswerNextLoadWith(answer);
    auto outcome = Load();
    // Checked without Settle: a bad handle id is known as soon as the Java call returns.
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->Code(), "invalid_handle");
    EXPECT_EQ(outcome->error->Message(), "Bridge returned null handle");
    EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
  }
}

TEST_F(AndroidVelmoraBridgeTest, TwoLoadsAnsweringTheSameIdLeaveOneEntryTheLaterListener) {
  // The table is keyed by handle id, so making both loads answer "same-id" forces the second
  // listener to replace the first.
  SimControl::AnswerNextLoadWith("same-id");
  auto first = Load();
  // Kept from before the second load, so the two listeners can be compared after the entry has
  // been replaced.
  auto firstListener = bridge_->PendingLoad("same-id");
  SimControl::AnswerNextLoadWith("same-id");
  auto second = Load();
  EXPECT_EQ(bridge_->PendingLoadCount(), 1u);
  auto kept = bridge_->PendingLoad("same-id");
  ASSERT_TRUE(kept);
  EXPECT_NE(kept, firstListener);
  Settle(100);
  // One entry stood for two loads, and two outcomes arrive. The table must end empty, with the
  // second removal finding nothing left to remove.
  EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
  EXPECT_EQ(first->successes, 1);  // each listener still hears its own outcome
  EXPECT_EQ(second->successes, 1);
}

TEST_F(AndroidVelmoraBridgeTest, JavaErrorsArriveWithTheirCodeOrTheDefaults) {
  // A null or an empty code becomes "android_error", and a null message becomes an empty string. A
  // code from Java such as "40020" passes through unchanged.
  struct Case {
    const char* name;
    std::optional<std::string> code;
    std::optional<std::string> message;
    const char* expectedCode;
    const char* expectedMessage;
  } cases[] = {
      {"null code and message", std::nullopt, std::nullopt, "android_error", ""},
      {"empty code", "", "超时", "android_error", "超时"},
      {"own code", "40020", "timeout", "40020", "timeout"},
  };
  std::int64_t slot = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot is raised before use, so the cases run on 701, 702 and 703 and a failure set for
    // one cannot affect the next.
    SimControl::SetSlotFailure(++slot, c.code, c.message);
    auto outcome = Load(VelmoraAdType::Interstitial, slot);
    Settle(100);
    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error->Code(), c.expectedCode);
    EXPECT_EQ(outcome->error->Message(), c.expectedMessage);
    // The listener is given only a code and a message, so adapter and network stay unset rather
    // than empty.
    EXPECT_FALSE(outcome->error->Adapter().has_value());
    EXPECT_FALSE(outcome->error->Network().has_value());
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
  }
  // A slot without an advert is also an error outcome, but with the code "no_fill" rather than the
  // default.
  SimControl::SetSlotNoFill(800);
  auto noFill = Load(VelmoraAdType::Banner, 800);
  Settle(100);
  ASSERT_TRUE(noFill->error);
  EXPECT_EQ(noFill->error->Code(), "no_fill");
}

TEST_F(AndroidVelmoraBridgeTest, DestroyDuringAPendingLoadDropsTheEntryButTheOutcomeStillArrives) {
  auto outcome = Load();
  ASSERT_EQ(bridge_->PendingLoadCount(), 1u);
  // No handle has been delivered yet, so the id has to come from the simulated library.
  std::string id = SimControl::LastLoadHandle().value_or("");
  // This handle is a new object that shares only the id with the pending load. The entry is still
  // dropped, so the bridge matches by id and not by object.
  bridge_->DestroyAd(VelmoraPlatformAdHandle::FromNative(id));
  EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
  Settle(100);
  // Destroying removes the table entry but does not silence the listener. Callers must therefore
  // expect a success callback for an advert they have already destroyed.
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(outcome->handle->DebugId(), id);
}

// ---- Show, destroy, validity ----

TEST_F(AndroidVelmoraBridgeTest, ShowPassesOptionsOnlyForBannerAndSplash) {
  auto handle = LoadedHandle();
  EXPECT_TRUE(bridge_->ShowRewardVideoAd(handle));
  // No options reach Java for a reward video: they are absent, not an empty JSON object.
  EXPECT_EQ(SimControl::LastShowOptions(), std::nullopt);

  // This advert was loaded as a reward video too. Which show method is called decides whether
  // options are passed, not the type that was loaded.
  auto banner = LoadedHandle();
  VelmoraAdShowOptions options{VelmoraBannerAlignment::Top, 12};
  EXPECT_TRUE(bridge_->ShowBannerAd(banner, &options));
  // Top is sent as baseline 0 and the offset as given, so {Top, 12} becomes banner_baseline 0 and
  // banner_offset 12.
  EXPECT_EQ(nlohmann::json::parse(SimControl::LastShowOptions().value_or("null")),
            nlohmann::json::parse(R"({"banner_baseline":0,"banner_offset":12})"));
  EXPECT_FALSE(bridge_->ShowBannerAd(banner, &options));  // shown already
}

TEST_F(AndroidVelmoraBridgeTest, AnAdvertIsValidOnlyBetweenLoadAndShowOrDestroy) {
  auto outcome = Load();
  std::string id = SimControl::LastLoadHandle().value_or("");
  EXPECT_FALSE(bridge_->IsAdValid(VelmoraPlatformAdHandle::FromNative(id)));  // still loading
  Settle(100);
  EXPECT_TRUE(bridge_->IsAdValid(outcome->handle));
  EXPECT_TRUE(bridge_->ShowInterstitialAd(outcome->handle));
  // A successful show uses the advert up, so it stops being valid without any DestroyAd.
  EXPECT_FALSE(bridge_->IsAdValid(outcome->handle));

  auto other = LoadedHandle();
  EXPECT_TRUE(bridge_->IsAdValid(other));
  bridge_->DestroyAd(other);
  EXPECT_FALSE(bridge_->IsAdValid(other));
}

TEST_F(AndroidVelmoraBridgeTest, IsAdValidOfANullHandleMakesNoJavaCall) {
  // Compared with the count beforehand rather than with zero, so calls made earlier would not
  // matter.
  const int before = SimControl::CallCount("isAdValid");
  EXPECT_FALSE(bridge_->IsAdValid(nullptr));
  EXPECT_EQ(SimControl::CallCount("isAdValid"), before);
}

TEST_F(AndroidVelmoraBridgeTest, NullHandlesAreLoggedAndAnswerFalse) {
  EXPECT_FALSE(bridge_->ShowRewardVideoAd(nullptr));
  bridge_->DestroyAd(nullptr);
  auto warnings = log_->Messages(ombrix::LogLevel::Warning);
  // Exactly one warning for each refused call; an ASSERT, because both entries are indexed below.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("[Velmora][Android] ShowAd failed: ", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("[Velmora][Android] DestroyAd failed: ", 0), 0u);
  // The null handle is refused before Java, so the logged failure comes from the bridge itself.
  EXPECT_EQ(SimControl::CallCount("showAd"), 0);
}

// ---- Version and permission ----

TEST_F(AndroidVelmoraBridgeTest, SdkVersionIsTheLibrarysTextOrAFixedFallback) {
  EXPECT_EQ(bridge_->GetSdkVersion(), "velmora-sim 3.2.0");
  // A library that answers null is told apart from one that throws: null gives "android-unknown",
  // while an exception gives "android-error" and a log line.
  SimControl::SetSdkVersion(std::nullopt);
  EXPECT_EQ(bridge_->GetSdkVersion(), "android-unknown");
  SimControl::InjectException("getSdkVersion", "no library");
  EXPECT_EQ(bridge_->GetSdkVersion(), "android-error");
  EXPECT_TRUE(log_->Contains("[Velmora][Android] getSdkVersion failed: java.lang.IllegalStateException: no library"));
}

// The app picks its native library at run time; without one every call fails with a clear reason.
TEST_F(AndroidVelmoraBridgeTest, TheBridgeClassCallsTheLibraryChosenAtRunTime) {
  const auto bridgeClass = ombrix::JavaClass::Find("com.velmora.ombrix.VelmoraOmbrixBridge");
  const auto system = ombrix::JavaClass::Find("java.lang.System");
  // Passing null clears the property instead of setting it. System properties belong to the whole
  // JVM, so the value also holds for whatever runs later.
  auto setProperty = [&](const char* value) {
    if (value) {
      system.CallStatic<std::optional<std::string>>("setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                                    "velmora.nativeAdLibrary", value);
    } else {
      system.CallStatic<std::optional<std::string>>("clearProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                                    "velmora.nativeAdLibrary");
    }
  };
  // Takes away the library set in code, so the bridge class has to fall back on the property,
  // which is not set yet.
  bridgeClass.CallStatic<void>("useLibrary", "(Lcom/velmora/ombrix/NativeAdLibrary;)V", nullptr);

  EXPECT_EQ(bridge_->GetSdkVersion(), "android-error");
  const std::string failed = "[Velmora][Android] getSdkVersion failed: java.lang.IllegalStateException: ";
  EXPECT_TRUE(log_->Contains(failed + "no native advertising library: call VelmoraOmbrixBridge.useLibrary or set "
                             "velmora.nativeAdLibrary"));
  setProperty("com.velmora.ombrix.NoSuchLibrary");
  EXPECT_EQ(bridge_->GetSdkVersion(), "android-error");
  EXPECT_TRUE(log_->Contains(failed + "velmora.nativeAdLibrary=com.velmora.ombrix.NoSuchLibrary is not a usable "
                             "NativeAdLibrary: java.lang.ClassNotFoundException: com.velmora.ombrix.NoSuchLibrary"));
  // A usable name works straight after two failures, so a failed lookup is not remembered and each
  // call tries again.
  setProperty("com.velmora.ombrix.probe.FixedVersionAdLibrary");
  EXPECT_EQ(bridge_->GetSdkVersion(), "fixed-version-library 1.0");

  // The property and the library outlast this test, so both must be put back for the tests that
  // follow. The checks above are EXPECTs, so a failed one does not skip this step.
  setProperty(nullptr);
  SimControl::Reset();  // the simulated library is the one in use again
  EXPECT_EQ(bridge_->GetSdkVersion(), "velmora-sim 3.2.0");
}

// A bridge class of another version that lacks getSdkVersion: the calls that need the method fail on
// their own, naming it, every time; initialise, load, show and the rest work as with the full class.
TEST_F(AndroidVelmoraBridgeTest, AMissingJavaMethodFailsOnlyTheCallsThatNeedIt) {
  // The bridge takes the Java class name as an argument, so this instance runs against a class
  // without getSdkVersion while bridge_ still uses the full one.
  auto older = std::make_shared<AndroidVelmoraBridge>("com.velmora.ombrix.probe.BridgeWithoutSdkVersion");
  bool initialized = false;
  VelmoraPlatformInitOptions options = ValidOptions();
  older->Initialize(&options, [&](const auto&) { initialized = true; }, nullptr);
  // Initialisation must succeed even though a method is missing, so a lookup failure may not
  // disable the whole bridge.
  EXPECT_TRUE(initialized);
  EXPECT_EQ(older->GetSdkVersion(), "android-error");
  EXPECT_EQ(older->GetSdkVersion(), "android-error") << "a missing method fails each call that needs it";
  // Two calls must give two identical lines. A bridge that reported the missing method only once
  // would fail here.
  EXPECT_EQ(log_->Messages(ombrix::LogLevel::Warning),
            std::vector<std::string>(2, "[Velmora][Android] getSdkVersion failed: java.lang.NoSuchMethodError: "
                                        "static Lcom/velmora/ombrix/probe/BridgeWithoutSdkVersion;.getSdkVersion()"
                                        "Ljava/lang/String;"));

  bridge_ = older;  // Load() goes through the older class
  auto outcome = Load();
  Settle(100);
  ASSERT_EQ(outcome->successes, 1);
  EXPECT_TRUE(older->IsAdValid(outcome->handle));
  EXPECT_TRUE(older->ShowRewardVideoAd(outcome->handle));
  older->RequestPermissionIfNeeded();
  older->DestroyAd(outcome->handle);
  // The counts show that these calls reached the simulated library through the reduced class and
  // did not merely fail quietly.
  EXPECT_EQ(SimControl::CallCount("showAd"), 1);
  EXPECT_EQ(SimControl::CallCount("requestPermissionIfNeeded"), 1);
  EXPECT_EQ(SimControl::CallCount("destroyAd"), 1);
  EXPECT_EQ(log_->Messages(ombrix::LogLevel::Warning).size(), 2u) << "nothing else failed";
}

TEST_F(AndroidVelmoraBridgeTest, PermissionRequestReachesJava) {
  bridge_->RequestPermissionIfNeeded();
  EXPECT_EQ(SimControl::CallCount("requestPermissionIfNeeded"), 1);
}

// ---- A Java exception in each call ----

TEST_F(AndroidVelmoraBridgeTest, AJavaExceptionInAnyCallIsCaughtLoggedAndReported) {
  // The expected text is the Java class name, a colon and the message. The non-ASCII message also
  // checks that text survives the way from Java to the log.
  const std::string thrown = "java.lang.IllegalStateException: 模拟故障";
  // Loaded before any exception is injected, so the show, validity and destroy rows have a real
  // handle and get as far as their Java call.
  auto handle = LoadedHandle();
  // Each row calls one bridge method and reduces what it reports to a string. A false result
  // becomes "0" through std::to_string, and calls that return nothing give "-", so for those only
  // the log line can show the failure.
  struct Case {
    const char* javaMethod;
    std::function<std::string(AndroidVelmoraBridge&)> run;  // answers the reported code or result
    std::string logLine;
    // Initialize logs the bare exception text at Exception level, while the other calls log a
    // prefixed line at Warning.
    ombrix::LogLevel level;
    std::string outcome;
  } cases[] = {
      {"initialize",
       [](AndroidVelmoraBridge& b) {
         VelmoraPlatformInitOptions options = ValidOptions();
         std::string code;
         b.Initialize(&options, nullptr, [&](const std::optional<VelmoraError>& e) { code = e->Code() + "|" + e->Message(); });
         return code;
       },
       thrown, ombrix::LogLevel::Exception, "android_exception|" + thrown},
      {"loadSplashAd",
       [](AndroidVelmoraBridge& b) {
         std::string code;
         b.LoadSplashAd(VelmoraAdRequest::Builder().WithSpaceId(1).Build(), nullptr,
                        [&](const VelmoraError& e) { code = e.Code() + "|" + e.Message(); });
         return code;
       },
       "[Velmora][Android] LoadAd failed: " + thrown, ombrix::LogLevel::Warning, "android_exception|" + thrown},
      {"showAd", [&](AndroidVelmoraBridge& b) { return std::to_string(b.ShowRewardVideoAd(handle)); },
       "[Velmora][Android] ShowAd failed: " + thrown, ombrix::LogLevel::Warning, "0"},
      {"isAdValid", [&](AndroidVelmoraBridge& b) { return std::to_string(b.IsAdValid(handle)); },
       "[Velmora][Android] IsAdValid failed: " + thrown, ombrix::LogLevel::Warning, "0"},
      {"destroyAd",
       [&](AndroidVelmoraBridge& b) {
         b.DestroyAd(handle);
         return std::string("-");
       },
       "[Velmora][Android] DestroyAd failed: " + thrown, ombrix::LogLevel::Warning, "-"},
      {"requestPermissionIfNeeded",
       [](AndroidVelmoraBridge& b) {
         b.RequestPermissionIfNeeded();
         return std::string("-");
       },
       "[Velmora][Android] requestPermissionIfNeeded failed: " + thrown, ombrix::LogLevel::Warning, "-"},
      {"getSdkVersion", [](AndroidVelmoraBridge& b) { return b.GetSdkVersion().value_or("<none>"); },
       "[Velmora][Android] getSdkVersion failed: " + thrown, ombrix::LogLevel::Warning, "android-error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.javaMethod);
    // Cleared for each row, because the log is compared as a whole below: one line at the expected
    // level and no more.
    log_->Clear();
    SimControl::InjectException(c.javaMethod, "模拟故障");
    EXPECT_EQ(c.run(*bridge_), c.outcome);
    EXPECT_EQ(log_->Messages(c.level), std::vector<std::string>{c.logLine});
  }
  // The load that threw must not leave an entry behind, and the earlier successful load has
  // already removed its own.
  EXPECT_EQ(bridge_->PendingLoadCount(), 0u);
}

}  // namespace
}  // namespace velmora
