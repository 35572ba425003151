// The integration guide's example, built and run with the tests: initialise, load a rewarded video, show
// it, pay on the verified reward, destroy it. The fake bridge stands in for the native library here.
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora/velmora.h"

using namespace velmora;

int main() {
  // A host without the native library installs its bridge before the layer is first used.
  auto nativeSide = testing::VelmoraFakePlatformBridge::Install();
  ombrix::SceneManager::Register("Example", [] {});
  ombrix::Engine engine;
  engine.Start("Example");  // the layer's start-up hook records the main thread here

  std::unique_ptr<VelmoraAdNative> loader;
  std::shared_ptr<VelmoraRewardVideoAd> rewardAd;  // we own the advert; the layer holds it only weakly
  int coins = 0;

  auto config = VelmoraAdConfig::Builder()
                    .WithMediaId(100123)
                    .WithMediaName("Dreamweave")
                    .WithMediaKey("key-from-the-deployment-settings")
                    .WithGameChannel("official")
                    .Build();
  VelmoraAdSdk::Init(
      config,
      [&](const VelmoraInitResult&) {
        // Every callback runs on the main thread.
        loader = VelmoraAdManager::CreateAdNative();
        auto request = VelmoraAdRequest::Builder().WithSpaceId(20001).WithRewardName("coins").WithRewardAmount(10).Build();
        loader->LoadRewardVideoAd(
            request,
            [&](std::shared_ptr<VelmoraRewardVideoAd> ad) {
              ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) {
                if (args.IsVerified()) coins += args.RewardAmount();
              });
              ad->Closed.Add([] { ombrix::Log::Info("advert closed"); });
              rewardAd = std::move(ad);
            },
            [](const VelmoraError& error) { ombrix::Log::Warning(error.ToString()); });
      },
      [](const VelmoraError& error) { ombrix::Log::Error(error.ToString()); });

  engine.Step();
  if (!rewardAd || !rewardAd->Show()) return 1;

  // The native side reports the show, the reward and the close as events; here the fake plays that part.
  const std::string& id = rewardAd->HandleId();
  testing::VelmoraFakePlatformBridge::SendEvent(id, "show");
  testing::VelmoraFakePlatformBridge::SendRewardEvent(id, true, 10, "coins");
  testing::VelmoraFakePlatformBridge::SendEvent(id, "close");
  engine.Step();

  rewardAd->Destroy();  // no event reaches it after this
  rewardAd.reset();
  return coins == 10 ? 0 : 1;
}
