// Another game's use of the advertising layer: initialise it, load and show a rewarded video, and pay
// the reward exactly once, on the main thread, when the native side reports it from its own thread.
// The fake platform bridge of Velmora::testing stands in for the native library.
#include <cstdio>
#include <thread>

#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora/velmora.h"
#include "velmora/velmora_version.h"

using namespace velmora;

namespace {

int Fail(const char* why) {
  std::fprintf(stderr, "consumer_game: %s\n", why);
  return 1;
}

}  // namespace

int main() {
  auto nativeSide = testing::VelmoraFakePlatformBridge::Install();
  ombrix::SceneManager::Register("Consumer", [] {});
  ombrix::Engine engine;
  engine.Start("Consumer");
  const std::thread::id mainThread = std::this_thread::get_id();

  std::unique_ptr<VelmoraAdNative> loader;
  std::shared_ptr<VelmoraRewardVideoAd> advert;
  int rewards = 0;
  bool rewardOffMainThread = false;

  auto config = VelmoraAdConfig::Builder().WithMediaId(42).WithMediaName("Consumer").WithMediaKey("consumer-key").Build();
  VelmoraAdSdk::Init(config, [&](const VelmoraInitResult&) {
    loader = VelmoraAdManager::CreateAdNative();
    auto request = VelmoraAdRequest::Builder().WithSpaceId(9001).WithRewardName("gems").WithRewardAmount(5).Build();
    loader->LoadRewardVideoAd(request, [&](std::shared_ptr<VelmoraRewardVideoAd> ad) {
      ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) {
        if (std::this_thread::get_id() != mainThread) rewardOffMainThread = true;
        if (args.IsVerified()) rewards += args.RewardAmount() == 5 ? 1 : 0;
      });
      advert = std::move(ad);
    });
  });
  engine.Step();
  if (!advert) return Fail("the advert did not load");
  if (!advert->Show()) return Fail("the advert was not shown");

  // The native library reports from a thread of its own.
  std::thread native([id = advert->HandleId()] {
    testing::VelmoraFakePlatformBridge::SendEvent(id, "show");
    testing::VelmoraFakePlatformBridge::SendRewardEvent(id, true, 5, "gems");
    testing::VelmoraFakePlatformBridge::SendEvent(id, "close");
  });
  native.join();
  engine.Step();
  engine.Step();

  if (rewardOffMainThread) return Fail("the reward arrived off the main thread");
  if (rewards != 1) return Fail("the reward did not arrive exactly once");
  advert->Destroy();
  std::printf("consumer_game: Velmora %s, reward paid once on the main thread\n", VelmoraLayerVersion());
  return 0;
}
