// The phone build's game flow (phone_game.h): as desktop_main.cpp, but with the VM and the advertising
// library the Java side of the process set up, and the library's own clock (real time), so the engine
// is stepped in real time. Relies on Velmora::velmora and the Ombrix engine only.
#include "phone_game.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/velmora.h"

namespace consumer {
namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

// The simulated library's adverts last 1.5 s; an emulated processor is many times slower.
constexpr std::chrono::seconds kTimeLimit{60};
constexpr std::chrono::milliseconds kFrame{10};

int Fail(const std::string& why) {
  std::fprintf(stderr, "consumer_phone: %s\n", why.c_str());
  return 1;
}

// Steps the engine, a frame at a time, until `done` or the time limit; answers `done()`.
template <typename Done>
bool StepUntil(ombrix::Engine& engine, Clock::time_point deadline, Done done) {
  while (!done() && Clock::now() < deadline) {
    engine.Step();
    std::this_thread::sleep_for(kFrame);
  }
  return done();
}

int Play() {
  ombrix::SceneManager::Register("Consumer", [] {});
  ombrix::Engine engine;
  engine.Start("Consumer");
  const std::thread::id mainThread = std::this_thread::get_id();
  const Clock::time_point deadline = Clock::now() + kTimeLimit;

  std::unique_ptr<VelmoraAdNative> loader;
  std::shared_ptr<VelmoraRewardVideoAd> advert;
  std::string failure;
  int rewards = 0;
  bool closed = false;
  bool offMainThread = false;
  auto config = VelmoraAdConfig::Builder().WithMediaId(42).WithMediaName("Consumer").WithMediaKey("consumer-key").Build();
  auto fail = [&](const VelmoraError& error) { failure = error.Code() + ": " + error.Message(); };
  VelmoraAdSdk::Init(config, [&](const VelmoraInitResult&) {
    loader = VelmoraAdManager::CreateAdNative();
    auto request = VelmoraAdRequest::Builder().WithSpaceId(9001).WithRewardName("gems").WithRewardAmount(5).Build();
    loader->LoadRewardVideoAd(
        request,
        [&](std::shared_ptr<VelmoraRewardVideoAd> ad) {
          ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs& args) {
            offMainThread |= std::this_thread::get_id() != mainThread;
            rewards += args.IsVerified() && args.RewardAmount() == 5 ? 1 : 0;
          });
          ad->Closed.Add([&] { closed = true; });
          advert = std::move(ad);
        },
        fail);
  }, fail);
  if (!StepUntil(engine, deadline, [&] { return advert || !failure.empty(); }) || !advert) {
    return Fail("the advert did not load " + failure);
  }
  if (!advert->Show()) return Fail("the advert was not shown");
  // The reward comes at the advert's end, before its close: a second one would come by the close.
  if (!StepUntil(engine, deadline, [&] { return closed; })) return Fail("the advert did not close in time");
  engine.Step();
  advert->Destroy();
  if (offMainThread) return Fail("the reward arrived off the calling thread");
  if (rewards != 1) return Fail("the reward arrived " + std::to_string(rewards) + " times, not once");
  std::printf("consumer_phone: Velmora over %s paid one reward on the app's thread\n",
              VelmoraAdSdk::GetVersion().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace

// Nothing may unwind into the JVM's frames: a failure of the layers is reported as the game's.
int PlayRewardedVideo() {
  try {
    return Play();
  } catch (const std::exception& failure) {
    return Fail(std::string("unexpected failure: ") + failure.what());
  }
}

}  // namespace consumer
