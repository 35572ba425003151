// The load listener's cross-thread path without a JVM (so it can run under ThreadSanitizer): outcomes
// entered on many threads while the main thread sets handles and pumps; each is reported exactly once,
// on the main thread, with the success callback read when the report runs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "android/android_velmora_bridge.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"

namespace velmora {
namespace {

using Callback = AndroidVelmoraBridge::AndroidLoadCallback;

ombrix::Engine& StartedEngine() {
  static ombrix::Engine* engine = [] {
    ombrix::SceneManager::Register("LoadCallbackThreads", [] {});
    auto* made = new ombrix::Engine();
    made->Start("LoadCallbackThreads");
    return made;
  }();
  return *engine;
}

TEST(AndroidLoadCallbackThreads, OutcomesFromManyThreadsArriveOnceEachOnTheMainThread) {
  ombrix::Engine& engine = StartedEngine();
  auto bridge = std::make_shared<AndroidVelmoraBridge>();
  constexpr int kListeners = 400;
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> successes(kListeners, 0);
  std::vector<int> failures(kListeners, 0);
  std::atomic<int> offMain{0};
  std::vector<std::shared_ptr<Callback>> listeners;
  for (int i = 0; i < kListeners; ++i) {
    listeners.push_back(std::make_shared<Callback>(bridge, "", nullptr, [&, i](const VelmoraError& error) {
      failures[i]++;
      if (std::this_thread::get_id() != mainThread || error.Code() != "android_error") offMain++;
    }));
    listeners.back()->SetHandle(VelmoraPlatformAdHandle::FromNative("ad-" + std::to_string(i)));
  }
  std::atomic<bool> go{false};
  std::vector<std::thread> javaThreads;
  for (int t = 0; t < 4; ++t) {
    javaThreads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = t; i < kListeners; i += 4) {
        if (i % 2 == 0) {
          listeners[i]->onSuccess();
        } else {
          listeners[i]->onError(std::nullopt, std::nullopt);
        }
      }
    });
  }
  go = true;
  // Meanwhile the main thread sets the success callbacks, as the bridge does after the load call returns.
  for (int i = 0; i < kListeners; i += 2) {
    listeners[i]->SetSuccessCallback([&, i] {
      successes[i]++;
      if (std::this_thread::get_id() != mainThread) offMain++;
    });
  }
  for (auto& thread : javaThreads) thread.join();
  engine.Step();
  int lost = 0;
  for (int i = 0; i < kListeners; ++i) lost += (i % 2 == 0 ? successes[i] : failures[i]) != 1;
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(bridge->PendingLoadCount(), 0u);
}

}  // namespace
}  // namespace velmora
