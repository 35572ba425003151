// The test scope other suites use: a fresh layer under a new engine, and nothing left behind for the
// next engine (state, receiver, captured context).
#include <gtest/gtest.h>

#include "ombrix/core/engine.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/testing/velmora_test_support.h"
#include "velmora/velmora.h"

namespace velmora {
namespace {

// Initialises, loads one advert and routes one event through the receiver under a fresh engine.
void RunOneSession(int& shown) {
  ombrix::Engine engine;
  testing::VelmoraTestScope layer;
  engine.Start("ScopeScene");
  EXPECT_FALSE(VelmoraAdSdk::IsInitialized());
  VelmoraAdSdk::Init(VelmoraAdConfig::Builder().Build());
  EXPECT_TRUE(VelmoraAdSdk::IsInitialized());
  std::shared_ptr<VelmoraInterstitialAd> ad;
  VelmoraAdManager::CreateAdNative()->LoadInterstitialAd(VelmoraAdRequest::Builder().WithSpaceId(1).Build(),
                                                         [&](auto loaded) { ad = loaded; });
  ASSERT_NE(ad, nullptr);
  ad->Shown.Add([&] { ++shown; });
  testing::VelmoraFakePlatformBridge::SendEvent(ad->HandleId(), "show");
  engine.Step();
  EXPECT_EQ(layer.fake->LoadCalls().size(), 1u);
}

TEST(VelmoraTestScopeTest, EachEngineGetsAFreshLayer) {
  ombrix::SceneManager::Register("ScopeScene", [] {});
  int shown = 0;
  RunOneSession(shown);
  RunOneSession(shown);
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace velmora
