// 10,000 load/show/destroy cycles through the layer, the Android bridge and the JVM, with outcomes and
// events sent from the simulated library's three worker threads: every outcome and event arrives exactly
// once and in order, and neither the load-callback table nor our local references grow.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "android/android_velmora_bridge.h"
#include "ombrix/java/java_proxy.h"
#include "velmora/velmora_ad_native.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_android_test_support.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using testing::AndroidTest;
using testing::SimControl;

using VelmoraAndroidSoakTest = AndroidTest;

TEST_F(VelmoraAndroidSoakTest, TenThousandCyclesLoseAndDuplicateNothing) {
  constexpr int kCycles = 10000;
  constexpr int kBatch = 100;
  auto config = VelmoraAdConfig::Builder().WithMediaId(5001).WithMediaKey(std::string(64, 'k')).Build();
  VelmoraAdSdk::Init(config);
  Settle();
  auto bridge = std::dynamic_pointer_cast<AndroidVelmoraBridge>(VelmoraLayerAccess::GetBridge());
  ASSERT_TRUE(bridge);
  SimControl::SetAdDurationMillis(10);
  SimControl::SetLoadLatencyMillis(5);
  const std::int64_t localsBefore = ombrix::JavaLiveLocalRefCount();
  auto native = VelmoraAdNative::Create();

  int loaded = 0;
  std::map<std::string, std::string> eventsByAd;  // handle id -> "show,reward,close,"
  for (int start = 0; start < kCycles; start += kBatch) {
    std::vector<std::shared_ptr<VelmoraRewardVideoAd>> ads;
    for (int i = 0; i < kBatch; ++i) {
      native->LoadRewardVideoAd(
          VelmoraAdRequest::Builder().WithSpaceId(1 + (start + i) % 7).WithRewardAmount(1).Build(),
          [&](std::shared_ptr<VelmoraRewardVideoAd> ad) {
            ++loaded;
            ads.push_back(std::move(ad));
          },
          [](const VelmoraError& e) { ADD_FAILURE() << e.ToString(); });
    }
    ASSERT_EQ(bridge->PendingLoadCount(), static_cast<std::size_t>(kBatch));
    Settle(5);
    ASSERT_EQ(ads.size(), static_cast<std::size_t>(kBatch));
    ASSERT_EQ(bridge->PendingLoadCount(), 0u);
    for (auto& ad : ads) {
      std::string& log = eventsByAd[ad->HandleId()];
      ad->Shown.Add([&log] { log += "show,"; });
      ad->RewardVerified.Add([&log](const VelmoraRewardVerificationEventArgs&) { log += "reward,"; });
      ad->Closed.Add([&log] { log += "close,"; });
      ASSERT_TRUE(ad->Show());
    }
    Settle(10);
    for (auto& ad : ads) ad->Destroy();
  }

  EXPECT_EQ(loaded, kCycles);
  ASSERT_EQ(eventsByAd.size(), static_cast<std::size_t>(kCycles));
  int wrong = 0;
  for (const auto& [id, log] : eventsByAd) wrong += log != "show,reward,close,";
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(bridge->PendingLoadCount(), 0u);
  EXPECT_EQ(SimControl::LiveAdCount(), 0);
  EXPECT_EQ(ombrix::JavaLiveLocalRefCount(), localsBefore);

  // The listeners' proxies go once Java has collected them.
  auto probe = ombrix::JavaClass::Find("java.lang.System");
  for (int i = 0; i < 100 && ombrix::JavaProxy::LiveCount() > 100; ++i) {
    probe.CallStatic<void>("gc", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LE(ombrix::JavaProxy::LiveCount(), 100u);
}

}  // namespace
}  // namespace velmora
