// The pump's per-frame drain with an empty queue takes one lock and allocates nothing. This executable
// replaces the global allocation functions to count every allocation made while counting is on.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "velmora/velmora_ad_sdk.h"
#include "velmora_layer_fixture.h"
#include "velmora_test_hooks.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace velmora {
namespace {

// Allocations and lock acquisitions of one call.
struct Cost {
  long allocations;
  std::uint64_t locks;
};

template <class Fn>
Cost Measure(Fn&& fn) {
  auto locksBefore = test_hooks::PendingLockAcquisitions();
  allocations = 0;
  counting = true;
  fn();
  counting = false;
  return {allocations.load(), test_hooks::PendingLockAcquisitions() - locksBefore};
}

using DispatchAllocationTest = VelmoraLayerTest;

TEST_F(DispatchAllocationTest, EmptyFrameTakesOneLockAndAllocatesNothing) {
  ASSERT_TRUE(test_hooks::HasPump());
  // Warm the buffers with a busy frame larger than their first capacity.
  test_hooks::SetMainContext(nullptr);
  int ran = 0;
  std::thread([&] {
    for (int i = 0; i < 20; ++i) VelmoraAdSdk::DispatchToMainThread([&] { ++ran; });
  }).join();
  ASSERT_TRUE(test_hooks::RunPumpDrain());
  ASSERT_EQ(ran, 20);

  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    Cost cost = Measure([] { test_hooks::RunPumpDrain(); });
    EXPECT_EQ(cost.allocations, 0);
    EXPECT_EQ(cost.locks, 1u);
  }
}

TEST_F(DispatchAllocationTest, CounterSeesAllocationsOfAQueuedDispatch) {
  // Guards the test above against a counter that never counts.
  test_hooks::SetMainContext(nullptr);
  Cost cost = Measure([] {
    std::thread([] { VelmoraAdSdk::DispatchToMainThread([payload = std::array<char, 64>{}] { (void)payload; }); }).join();
  });
  EXPECT_GE(cost.allocations, 1);
  EXPECT_EQ(cost.locks, 1u);
}

}  // namespace
}  // namespace velmora
