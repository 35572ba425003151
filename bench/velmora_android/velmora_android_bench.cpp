// Benchmarks of the Android bridge over a real JVM and the simulated advertising library (manual clock,
// so each iteration waits exactly for the Java worker's delivery): load round trip and event round trip.
#include <benchmark/benchmark.h>

#include "android/android_velmora_bridge.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/java/java_desktop_vm.h"
#include "velmora/velmora_ad_native.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_layer_access.h"

namespace {

using ombrix::JavaClass;

// One JVM, one started engine and an initialised layer for the whole run.
struct World {
  ombrix::Engine* engine = nullptr;
  JavaClass control;

  World() {
    ombrix::DesktopJavaVmOptions options;
    std::string error;
    if (!ombrix::DesktopClassPath({"velmora-simulated-ads.jar"}, &options.classPath, &error) ||
        !ombrix::CreateDesktopJavaVm(options, &error))
      throw std::runtime_error(error);
    ombrix::SceneManager::Register("Bench", [] {});
    engine = new ombrix::Engine();
    engine->Start("Bench");
    control = JavaClass::Find("com.velmora.ombrix.sim.SimulatedAdControl");
    control.CallStatic<void>("install", "()V");
    control.CallStatic<void>("useManualClock", "(Z)V", true);
    control.CallStatic<void>("setLoadLatencyMillis", "(J)V", std::int64_t{1});
    auto config = velmora::VelmoraAdConfig::Builder().WithMediaId(1).WithMediaKey(std::string(64, 'k')).Build();
    velmora::VelmoraAdSdk::Init(config);
  }
  void Advance(std::int64_t millis) const { control.CallStatic<void>("advanceClock", "(J)V", millis); }
};

World& GetWorld() {
  static World* world = new World();
  return *world;
}

// Load call -> Java answers a handle -> Java worker reports success -> the callback runs on the main thread.
void BM_LoadRoundTrip(benchmark::State& state) {
  World& world = GetWorld();
  auto bridge = velmora::VelmoraLayerAccess::GetBridge();
  auto request = velmora::VelmoraAdRequest::Builder().WithSpaceId(1).WithRewardName("coin").WithRewardAmount(1).Build();
  int loaded = 0;
  for (auto _ : state) {
    velmora::VelmoraPlatformAdHandlePtr handle;
    bridge->LoadRewardVideoAd(request, [&](velmora::VelmoraPlatformAdHandlePtr h) { handle = std::move(h); }, {});
    world.Advance(1);
    while (!handle) world.engine->mainContext().RunPending();
    ++loaded;
    state.PauseTiming();
    bridge->DestroyAd(handle);
    state.ResumeTiming();
  }
  state.counters["loads"] = loaded;
}
BENCHMARK(BM_LoadRoundTrip)->Unit(benchmark::kMicrosecond);

// Java worker sends a named message -> engine delivery on the main thread -> router -> the advert's event.
void BM_EventRoundTrip(benchmark::State& state) {
  World& world = GetWorld();
  auto native = velmora::VelmoraAdNative::Create();
  std::shared_ptr<velmora::VelmoraRewardVideoAd> ad;
  native->LoadRewardVideoAd(velmora::VelmoraAdRequest::Builder().WithSpaceId(2).Build(),
                            [&](std::shared_ptr<velmora::VelmoraRewardVideoAd> loaded) { ad = std::move(loaded); });
  world.Advance(1);
  while (!ad) world.engine->Step();
  int clicks = 0;
  ad->Clicked.Add([&] { ++clicks; });
  const std::string id = ad->HandleId();
  for (auto _ : state) {
    const int before = clicks;
    world.control.CallStatic<void>("emitEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", id,
                                   "reward_video", "click");
    world.Advance(0);
    while (clicks == before) world.engine->Step();
  }
  ad->Destroy();
}
BENCHMARK(BM_EventRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
