// Event subscription from several threads while the main thread raises: nothing lost, no data race
// (run under ThreadSanitizer), and a raise sees a consistent list.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "velmora/velmora.h"
#include "velmora_layer_fixture.h"
#include "velmora_native_event.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using VelmoraEventThreadTest = VelmoraLayerTest;

TEST_F(VelmoraEventThreadTest, SubscribingFromManyThreadsWhileRaisingLosesNothing) {
  auto ad = VelmoraInterstitialAd::Create(fake, VelmoraPlatformAdHandle::FromNative("t"), 1);
  constexpr int kThreads = 4, kPerThread = 200;
  std::atomic<int> calls{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        auto token = ad->Clicked.Add([&] { calls.fetch_add(1, std::memory_order_relaxed); });
        if (i % 2) ad->Clicked.Remove(token);
      }
    });
  go = true;
  for (int i = 0; i < 200; ++i) VelmoraLayerAccess::HandleNativeEvent(*ad, VelmoraNativeEvent(std::string("click"), std::nullopt, nullptr));
  for (auto& t : threads) t.join();
  EXPECT_EQ(ad->Clicked.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  calls = 0;
  VelmoraLayerAccess::HandleNativeEvent(*ad, VelmoraNativeEvent(std::string("click"), std::nullopt, nullptr));
  EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace velmora
