// Every --ads setting from its text to what the advertising layer sees through the real JVM: whether a
// slot fills and with which error, after how long, and which events a shown reward video sends.
#include "simulated_ads/simulated_ad_settings.h"

#include <gtest/gtest.h>

#include "velmora/velmora_ad_native.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_android_test_support.h"

namespace velmora {
namespace {

using testing::AndroidTest;
using testing::SimControl;

// Checks each setting string end to end: it is parsed, applied, and then observed only through a
// reward video load and show. Time moves only in explicit millisecond steps, so each deadline is
// tested from both sides, one step just short of it and one more millisecond onto it. The
// table-driven test covers one load and one show per row; the timing tests reuse its fixture for
// effects that pausing interrupts or that arrive after the close. The last test covers texts that
// must not parse. Settings have to be applied before the load, and listeners added before the
// show.
constexpr std::int64_t kPraySlot = 7310011, kDoubleSlot = 7310012;

struct AdsCase {
  const char* text;  // as after --ads
  std::int64_t slot;
  const char* loadError;  // the load's error code; null when it fills
  std::int64_t loadMillis;
  // In order of arrival, up to lengthMillis after the show; a row whose load fails leaves this
  // empty and it is not read.
  std::vector<std::string> events;  // of the shown advert
  // From the show to the last expected event: 750 for a skipped advert, half of the fixture's
  // 1500.
  std::int64_t lengthMillis;
};

// GoogleTest finds this by argument-dependent lookup and prints the text and slot in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const AdsCase& c, std::ostream* out) { *out << c.text << " @" << c.slot; }

// Must stay above kCases, which copies it during initialisation; within one source file such
// objects are initialised in order of definition.
const std::vector<std::string> kPlayed = {"show", "reward:1", "close"};

// Rows also fix scope and precedence. With nofill=7310011+7310013, slot 7310011 is refused while
// 7310012 still fills; when fill=none, nofill and fail are combined, the fail code is the one
// reported for its slot.
const AdsCase kCases[] = {
    {"fill=all", kPraySlot, nullptr, 30, kPlayed, 1500},
    {"fill=none", kPraySlot, "no_fill", 30, {}, 0},
    {"nofill=7310011+7310013", kPraySlot, "no_fill", 30, {}, 0},
    {"nofill=7310011+7310013", kDoubleSlot, nullptr, 30, kPlayed, 1500},
    {"fail=1001", kDoubleSlot, "1001", 30, {}, 0},
    {"fail=network_error@7310012", kDoubleSlot, "network_error", 30, {}, 0},
    {"fail=network_error@7310012", kPraySlot, nullptr, 30, kPlayed, 1500},
    {"fill=none,nofill=7310012,fail=timeout@7310011", kPraySlot, "timeout", 30, {}, 0},
    {"latency=0.2", kPraySlot, nullptr, 200, kPlayed, 1500},
    {"length=5", kPraySlot, nullptr, 30, kPlayed, 5000},
    {"verified=no", kPraySlot, nullptr, 30, {"show", "reward:0", "close"}, 1500},
    {"skip=yes", kPraySlot, nullptr, 30, {"show", "skip", "close"}, 750},
    {"click=yes", kPraySlot, nullptr, 30, {"show", "click", "reward:1", "close"}, 1500},
    {"order=close-first", kPraySlot, nullptr, 30, {"show", "close", "reward:1"}, 1500},
    {"order=reward-first", kPraySlot, nullptr, 30, kPlayed, 1500},
    {"close=never", kPraySlot, nullptr, 30, {"show", "reward:1"}, 1500},
    {"close=never,skip=yes", kPraySlot, nullptr, 30, {"show", "skip"}, 750},
    {"invalid-after=0.5", kPraySlot, nullptr, 30, kPlayed, 1500},
    {"reward-after-close=8", kPraySlot, nullptr, 30, {"show", "close"}, 1500},  // the reward later
};

class SimulatedAdSettingsTest : public AndroidTest, public ::testing::WithParamInterface<AdsCase> {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    // The default length for rows that don't set one; it comes before Apply, so length=5 can
    // replace it with 5000.
    SimControl::SetAdDurationMillis(1500);
    auto config = VelmoraAdConfig::Builder().WithMediaId(5208431).WithMediaKey(std::string(64, 'k')).Build();
    VelmoraAdSdk::Init(config, nullptr, [](const VelmoraError& e) { ADD_FAILURE() << e.ToString(); });
    Settle();
  }
};

TEST_P(SimulatedAdSettingsTest, ReachesTheAdvertisingLayer) {
  const AdsCase& c = GetParam();
  std::string error;
  auto settings = simulated::SimulatedAdSettings::Parse(c.text, &error);
  ASSERT_TRUE(settings) << error;
  settings->Apply();

  auto native = VelmoraAdNative::Create();
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  std::optional<std::string> failure;
  native->LoadRewardVideoAd(VelmoraAdRequest::Builder().WithSpaceId(c.slot).WithRewardAmount(1).Build(),
                            [&](std::shared_ptr<VelmoraRewardVideoAd> loaded) { ad = std::move(loaded); },
                            [&](const VelmoraError& e) { failure = e.Code(); });
  // For latency=0.2 this advances 199 ms with no answer allowed, and the next step reaches 200.
  Settle(c.loadMillis - 1);
  EXPECT_FALSE(ad || failure) << "answered before the latency";
  Settle(1);
  if (c.loadError) {
    // An empty optional compares unequal to any code, so a load that never answered fails here
    // too.
    EXPECT_EQ(failure, c.loadError);
    EXPECT_FALSE(ad);
    return;
  }
  ASSERT_TRUE(ad) << failure.value_or("no answer");
  std::vector<std::string> events;
  ad->Shown.Add([&] { events.push_back("show"); });
  ad->Clicked.Add([&] { events.push_back("click"); });
  ad->Skipped.Add([&] { events.push_back("skip"); });
  ad->Closed.Add([&] { events.push_back("close"); });
  ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) {
    events.push_back(std::string("reward:") + (args.IsVerified() ? "1" : "0"));
  });
  ASSERT_TRUE(ad->Show());
  // The zero step adds nothing to the count: 0 + 1499 + 1 gives exactly the 1500 of a default row.
  Settle(0);
  Settle(c.lengthMillis - 1);
  // The empty check guards back(), which is undefined on an empty vector.
  EXPECT_TRUE(events.empty() || events.back() != "close") << "closed before its length";
  Settle(1);
  // Compares order and number as well as kind, so a repeated or early event fails. With
  // reward-after-close=8 the comparison happens before the reward is due.
  EXPECT_EQ(events, c.events);
  ad->Destroy();
}

INSTANTIATE_TEST_SUITE_P(EveryAcceptedSetting, SimulatedAdSettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AdsCase>& info) {
                           // The index keeps names unique, since some rows share a text and differ
                           // only in slot; row 2 becomes 2_nofill_7310011_7310013. Test names
                           // allow only letters, digits and underscores.
                           std::string name = std::to_string(info.index) + "_";
                           for (const char* p = info.param.text; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The libraries that report a playing advert invalid, and those whose reward comes well after the
// close: each on the library's clock, time in the background not counted for the show.
class SimulatedAdTimingTest : public SimulatedAdSettingsTest {
 protected:
  // Returns null when the load fails or takes longer than 30 ms, so callers assert the result and
  // pass texts that keep the default latency. The checks are EXPECT because ASSERT returns void
  // and can't be used in a function with a result.
  std::shared_ptr<VelmoraRewardVideoAd> LoadWith(const char* text) {
    std::string error;
    auto settings = simulated::SimulatedAdSettings::Parse(text, &error);
    EXPECT_TRUE(settings) << error;
    if (settings) settings->Apply();
    std::shared_ptr<VelmoraRewardVideoAd> ad;
    VelmoraAdNative::Create()->LoadRewardVideoAd(
        VelmoraAdRequest::Builder().WithSpaceId(kPraySlot).WithRewardAmount(1).Build(),
        [&](std::shared_ptr<VelmoraRewardVideoAd> loaded) { ad = std::move(loaded); }, nullptr);
    Settle(30);
    return ad;
  }
  static bool OnScreen() { return SimControl::ScreenState().find("fullScreen") != std::string::npos; }
};

TEST_F(SimulatedAdTimingTest, AShownAdvertTurnsInvalidItsSecondsIntoTheShowWhileItStillPlays) {
  auto ad = LoadWith("invalid-after=2,length=5");
  ASSERT_TRUE(ad);
  int closes = 0;
  ad->Closed.Add([&] { closes++; });
  ASSERT_TRUE(ad->Show());
  Settle(1999);
  EXPECT_TRUE(ad->IsValid());
  SimControl::SetPaused(true);  // ten minutes behind the app do not count
  Settle(600000);
  EXPECT_TRUE(ad->IsValid());
  SimControl::SetPaused(false);
  // 1999 ms before the pause plus this one make the 2000 of invalid-after=2; the paused 600000 add
  // nothing.
  Settle(1);
  EXPECT_FALSE(ad->IsValid());
  EXPECT_TRUE(OnScreen()) << "invalid is not gone";
  EXPECT_EQ(closes, 0);
  // Completes the 5000 ms length, showing that turning invalid neither shortened nor extended the
  // show.
  Settle(3000);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(OnScreen());
  ad->Destroy();
}

TEST_F(SimulatedAdTimingTest, TheRewardComesItsSecondsAfterTheClose) {
  auto ad = LoadWith("reward-after-close=8");
  ASSERT_TRUE(ad);
  std::vector<std::string> events;
  ad->Closed.Add([&] { events.push_back("close"); });
  ad->RewardVerified.Add([&](const auto&) { events.push_back("reward"); });
  ASSERT_TRUE(ad->Show());
  Settle(1500);
  EXPECT_EQ(events, std::vector<std::string>{"close"});
  EXPECT_FALSE(OnScreen());
  // Counted from the close, not the show: 7999 ms is still too early, and one more reaches 8 s.
  Settle(7999);
  EXPECT_EQ(events, std::vector<std::string>{"close"});
  Settle(1);
  EXPECT_EQ(events, (std::vector<std::string>{"close", "reward"}));
  ad->Destroy();
}

// Covers missing values, unknown names and words, bad numbers and slots, and a conflicting pair:
// order=reward-first and reward-after-close=8 are each accepted alone but refused together.
TEST(SimulatedAdSettingsParseTest, BadTextsAreRefusedWithTheAcceptedSettings) {
  for (const char* text : {"fill=some", "nofill=abc", "nofill=", "fail=", "fail=bad code", "fail=x@0", "latency=-1",
                           "length=1e9", "verified=maybe", "volume=3", "fill", "order=close", "close=no",
                           "invalid-after=-1", "reward-after-close=soon", "order=reward-first,reward-after-close=8"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(simulated::SimulatedAdSettings::Parse(text, &error));
    EXPECT_NE(error.find("accepted: fill=all|none, nofill=SLOT+SLOT, fail=CODE[@SLOT+SLOT]"), std::string::npos)
        << error;
  }
}

}  // namespace
}  // namespace velmora
