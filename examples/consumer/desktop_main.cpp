// The same game on the desktop: the advertising layer talks over JNI to the simulated advertising
// library in a JVM, as it talks to the native library on a phone. The jars are found at run time
// (OMBRIX_JAVA_PATH names the installed share/java when the program is not installed beside them).
#include <cstdio>
#include <string>

#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/java/java_desktop_vm.h"
#include "simulated_ads/simulated_ad_desktop_jvm.h"
#include "simulated_ads/simulated_ad_library.h"
#include "velmora/velmora.h"

using namespace velmora;
using velmora::simulated::SimulatedAdDesktopJvm;
using velmora::simulated::SimulatedAdLibrary;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "consumer_desktop: %s\n", why.c_str());
  return 1;
}

// Runs frames while the simulated library's clock moves on by `millis`.
void Play(ombrix::Engine& engine, std::int64_t millis) {
  for (std::int64_t done = 0; done < millis; done += 100) {
    SimulatedAdLibrary::AdvanceClock(100);
    engine.Step();
  }
}

int Run() {
  ombrix::SceneManager::Register("Consumer", [] {});
  ombrix::Engine engine;
  engine.Start("Consumer");
  std::string error;
  if (!SimulatedAdDesktopJvm::Start(nullptr, &error)) return Fail("no JVM: " + error);
  SimulatedAdLibrary::Reset();  // adverts of 1.5 s that close themselves
  SimulatedAdLibrary::UseManualClock(true);

  std::unique_ptr<VelmoraAdNative> loader;
  std::shared_ptr<VelmoraRewardVideoAd> advert;
  int rewards = 0;
  auto config = VelmoraAdConfig::Builder().WithMediaId(42).WithMediaName("Consumer").WithMediaKey("consumer-key").Build();
  VelmoraAdSdk::Init(config, [&](const VelmoraInitResult&) {
    loader = VelmoraAdManager::CreateAdNative();
    auto request = VelmoraAdRequest::Builder().WithSpaceId(9001).WithRewardName("gems").WithRewardAmount(5).Build();
    loader->LoadRewardVideoAd(request, [&](std::shared_ptr<VelmoraRewardVideoAd> ad) {
      ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) { rewards += args.IsVerified(); });
      advert = std::move(ad);
    });
  });
  Play(engine, 500);
  if (!advert) return Fail("the advert did not load");
  if (!advert->Show()) return Fail("the advert was not shown");
  Play(engine, 2500);
  if (rewards != 1) return Fail("the reward did not arrive exactly once");
  advert->Destroy();
  std::printf("consumer_desktop: the simulated library's advert paid once (%s)\n", VelmoraAdSdk::GetVersion().c_str());
  return 0;
}

}  // namespace

int main() {
  const int status = Run();
  ombrix::DestroyDesktopJavaVm();
  return status;
}
