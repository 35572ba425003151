// Benchmarks of the layer's main-thread dispatch and event routing, on a started engine with the fake
// bridge (no JVM): 4 producers to the main thread, the empty-frame drain, one routed event, and one
// event message delivered through the receiver's sink against the object search it replaced.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "ombrix/core/component.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora/velmora.h"
#include "velmora_ad_event_router.h"
#include "velmora_test_hooks.h"
#include "velmora_layer_access.h"

namespace {

using velmora::VelmoraAdSdk;

// One started engine for the whole run, the fake bridge installed before the layer's first use.
ombrix::Engine& World() {
  static ombrix::Engine* engine = [] {
    velmora::testing::VelmoraFakePlatformBridge::Install();
    ombrix::Log::ClearSinks();
    ombrix::SceneManager::Register("Bench", [] {});
    auto* made = new ombrix::Engine();
    made->Start("Bench");
    return made;
  }();
  return *engine;
}

// Four threads each dispatch a batch of actions; the main thread runs frames until every action ran.
// Arg 1: through the captured main context; arg 0: through the queue and the pump.
void BM_DispatchFrom4Producers(benchmark::State& state) {
  auto& engine = World();
  const bool viaContext = state.range(0) == 1;
  velmora::test_hooks::SetMainContext(viaContext ? &engine.mainContext() : nullptr);
  constexpr int kProducers = 4, kPerProducer = 2500, kTotal = kProducers * kPerProducer;
  long ran = 0;  // main thread only
  for (auto _ : state) {
    long target = ran + kTotal;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
      producers.emplace_back([&ran] {
        for (int i = 0; i < kPerProducer; ++i) VelmoraAdSdk::DispatchToMainThread([&ran] { ++ran; });
      });
    while (ran < target) engine.Step();
    for (auto& t : producers) t.join();
  }
  velmora::test_hooks::SetMainContext(&engine.mainContext());
  state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_DispatchFrom4Producers)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PumpDrainEmptyFrame(benchmark::State& state) {
  World();
  for (auto _ : state) benchmark::DoNotOptimize(velmora::test_hooks::RunPumpDrain());
}
BENCHMARK(BM_PumpDrainEmptyFrame);

const std::string kShowPayload = R"({"handle":"bench-ad","eventName":"show","adType":"reward_video"})";
const std::string kRewardPayload =
    R"({"handle":"bench-ad","eventName":"reward","adType":"reward_video",)"
    R"("data":{"rewardVerify":true,"rewardAmount":10,"rewardName":"coins","code":0,"message":"ok"}})";

// Parse, look-up and delivery of a show and its reward to a RewardVerified handler, on the main thread.
void BM_RouteNativeEventEndToEnd(benchmark::State& state) {
  World();
  auto ad = velmora::VelmoraRewardVideoAd::Create(velmora::VelmoraLayerAccess::GetBridge(),
                                                  velmora::VelmoraPlatformAdHandle::FromNative("bench-ad"), 1);
  long coins = 0;
  ad->RewardVerified.Add([&](const velmora::VelmoraRewardVerificationEventArgs& a) { coins += a.RewardAmount(); });
  for (auto _ : state) {
    velmora::VelmoraAdEventRouter::HandleNativeEvent(kShowPayload);
    velmora::VelmoraAdEventRouter::HandleNativeEvent(kRewardPayload);
  }
  if (coins != 10 * static_cast<long>(state.iterations())) state.SkipWithError("events were lost");
  ad->Destroy();
}
BENCHMARK(BM_RouteNativeEventEndToEnd);

// The receiver the engine had before sinks: a component answering "OnNativeEvent" on an object that the
// delivery finds by name among the scene's objects, its method looked up by string.
class SearchedReceiver final : public ombrix::Component {
 protected:
  void Awake() override {
    RegisterMessage("OnNativeEvent", [](const std::string& payload) { velmora::VelmoraAdEventRouter::HandleNativeEvent(payload); });
  }
};

// One show and its reward sent as named messages and delivered at the next frame, to a RewardVerified
// handler. Arg 0 = -1: through the receiver's sink (one hop); otherwise through the object search, with
// that many other objects made before the receiver (a game scene holds some hundreds).
void BM_DeliverNativeEventMessage(benchmark::State& state) {
  auto& engine = World();
  const bool viaSink = state.range(0) < 0;
  std::vector<ombrix::GameObject*> made;
  for (long i = 0; i < state.range(0); ++i) made.push_back(ombrix::GameObject::Create("Scenery"));
  const char* receiverName = viaSink ? velmora::VelmoraAdEventRouter::CallbackObjectName : "SearchedReceiver";
  if (!viaSink) made.push_back(ombrix::GameObject::Create(receiverName));
  if (!viaSink) made.back()->AddComponent<SearchedReceiver>();
  auto ad = velmora::VelmoraRewardVideoAd::Create(velmora::VelmoraLayerAccess::GetBridge(),
                                                  velmora::VelmoraPlatformAdHandle::FromNative("bench-ad"), 1);
  long coins = 0;
  ad->RewardVerified.Add([&](const velmora::VelmoraRewardVerificationEventArgs& a) { coins += a.RewardAmount(); });
  for (auto _ : state) {
    ombrix::Engine::SendMessage(receiverName, "OnNativeEvent", kShowPayload);
    ombrix::Engine::SendMessage(receiverName, "OnNativeEvent", kRewardPayload);
    engine.Step();
  }
  if (coins != 10 * static_cast<long>(state.iterations())) state.SkipWithError("events were lost");
  ad->Destroy();
  for (auto* object : made) ombrix::Destroy(object);
  engine.Step();
}
BENCHMARK(BM_DeliverNativeEventMessage)->Arg(-1)->Arg(0)->Arg(300);

// The same payload through nlohmann's parser alone: the floor the router is compared against.
void BM_BareJsonParseOfSamePayload(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(kRewardPayload));
}
BENCHMARK(BM_BareJsonParseOfSamePayload);

}  // namespace
