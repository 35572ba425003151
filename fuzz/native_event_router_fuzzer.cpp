// Native advert events of any bytes through the event router to two registered adverts (a reward video
// "h" and an interstitial "i") on the main thread: no crash, at most one warning line a payload, and never
// more rewards than shows.
#include "fuzz/fuzz_support.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora/velmora.h"
#include "velmora_ad_event_router.h"

namespace {

struct World {
  World() {
    ombrix::Log::ClearSinks();
    ombrix::Log::AddSink(log);
    ombrix::SceneManager::Register("RouterFuzz", [] {});
    engine.Start("RouterFuzz");  // the layer captures the main thread here
    reward = velmora::VelmoraRewardVideoAd::Create(fake, velmora::VelmoraPlatformAdHandle::FromNative("h"), 1);
    interstitial = velmora::VelmoraInterstitialAd::Create(fake, velmora::VelmoraPlatformAdHandle::FromNative("i"), 2);
    reward->Shown.Add([this] { ++shows; });
    reward->RewardVerified.Add([this](const velmora::VelmoraRewardVerificationEventArgs&) { ++rewards; });
  }
  std::shared_ptr<velmora::testing::VelmoraFakePlatformBridge> fake = velmora::testing::VelmoraFakePlatformBridge::Install();
  std::shared_ptr<ombrix::MemorySink> log = std::make_shared<ombrix::MemorySink>();
  ombrix::Engine engine;
  std::shared_ptr<velmora::VelmoraRewardVideoAd> reward;
  std::shared_ptr<velmora::VelmoraInterstitialAd> interstitial;
  long shows = 0, rewards = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();  // lives for the process: the layer keeps its state that long
  world->log->Clear();
  velmora::VelmoraAdEventRouter::HandleNativeEvent(dreamweave::fuzz::AsText(data, size));
  world->engine.Step();
  const auto lines = world->log->Messages();
  dreamweave::fuzz::Check(lines.size() <= 1, "one payload logged more than one line");
  for (const auto& line : lines) dreamweave::fuzz::Check(line.size() < 2048, "a log line quotes the payload uncapped");
  dreamweave::fuzz::Check(world->rewards <= world->shows, "more rewards than shows");
  return 0;
}
