// The player loop's cost per frame, and posting to the main-thread context from several threads.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "ombrix/core/engine.h"

namespace {

class Spinner : public ombrix::Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += ombrix::Time::deltaTime() * 90.0f; }
};

// One frame with N active behaviours (each with a cheap Update), including the empty context drain.
void BM_FrameWithActiveBehaviours(benchmark::State& state) {
  ombrix::Engine engine;
  for (int i = 0; i < state.range(0); ++i) ombrix::GameObject::Create("spinner")->AddComponent<Spinner>();
  engine.Step();  // Start
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithActiveBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 4 threads each post a batch while the main thread drains once per frame; reported per posted item.
void BM_PostFromFourThreads(benchmark::State& state) {
  constexpr int kThreads = 4;
  const int perThread = static_cast<int>(state.range(0));
  ombrix::Engine engine;
  std::atomic<long> ran{0};
  for (auto _ : state) {
    ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < perThread; ++i) engine.mainContext().Post([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
      });
    while (ran.load() < long(kThreads) * perThread) engine.Step();
    for (auto& th : threads) th.join();
  }
  state.SetItemsProcessed(state.iterations() * kThreads * perThread);
}
BENCHMARK(BM_PostFromFourThreads)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same number of items posted and drained on one thread.
void BM_PostFromMainThread(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0)) * 4;
  ombrix::Engine engine;
  long ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < items; ++i) engine.mainContext().Post([&ran] { ++ran; });
    engine.Step();
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_PostFromMainThread)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
