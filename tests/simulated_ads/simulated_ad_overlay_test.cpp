// The simulated adverts on screen, driven through the real pointer path (presses queued as a window
// queues them): a full-screen advert covers the app (no input, game time and sound paused) until the
// player closes it, keeps a phone's shape in any window, counts only a deliberate tap on its call to
// action as a click, and a banner takes only the taps on its own strip.
#include <gtest/gtest.h>

#include "simulated_ads/simulated_ad_overlay.h"

#include <filesystem>
#include "ombrix/audio/audio_device.h"
#include "ombrix/core/application.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"
#include "simulated_ads/simulated_ad_texts.h"
#include "tests/support/unique_temp_path.h"
#include "velmora/velmora.h"
#include "velmora/velmora_ad_sdk.h"
#include "simulated_screen_test.h"

namespace velmora {
namespace {

using ombrix::GameObject;
using testing::SimControl;

class SimulatedAdOverlayTest : public testing::SimulatedScreenTest {
 protected:
  void SetUp() override {
    SimulatedScreenTest::SetUp();
    // The app: one button over the whole screen that counts the presses it gets.
    GameObject* canvas = ombrix::CreateUiObject("AppCanvas", nullptr);
    canvas->AddComponent<ombrix::Canvas>();
    canvas->AddComponent<ombrix::GraphicRaycaster>();
    GameObject* face = ombrix::CreateUiObject("AppButton", canvas);
    ombrix::EnsureRectTransform(face)->Stretch();
    face->AddComponent<ombrix::Image>();
    face->AddComponent<ombrix::Button>()->onClick.AddListener([this] { ++appClicks_; });
    simulated::SimulatedAdOverlay::Create();
    Frames(2);
  }
  static std::string TextOf(const std::string& name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<ombrix::Text>()->text() : "<none: " + name + ">";
  }

  // A press and release at the centre of the named object.
  void TapOn(const std::string& name) {
    const ombrix::Rect r = OnScreen(name);
    TapAt({r.x + r.width / 2, r.y + r.height / 2});
  }
  void TapAt(ombrix::Vector2 at) {
    ombrix::Input::QueuePointerDown(at);
    ombrix::Input::QueuePointerUp(at);
    Frames(1);
  }

  template <class Ad, class Load>
  std::shared_ptr<Ad> Loaded(Load load) {
    std::shared_ptr<Ad> ad;
    load(*native_, VelmoraAdRequest::Builder().WithSpaceId(30001).Build(), [&](std::shared_ptr<Ad> a) { ad = a; });
    Frames(4);
    return ad;
  }

  int appClicks_ = 0;
};

TEST_F(SimulatedAdOverlayTest, AFullScreenAdvertCoversTheAppUntilThePlayerClosesIt) {
  auto ad = Loaded<VelmoraRewardVideoAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadRewardVideoAd(r, f); });
  ASSERT_TRUE(ad);
  ASSERT_TRUE(ad->Show());
  Frames(2);
  ASSERT_TRUE(GameObject::Find(simulated::SimulatedAdOverlay::kCardName));
  EXPECT_TRUE(ombrix::Application::isCovered());
  EXPECT_TRUE(ombrix::AudioDevice::IsPaused());

  // A tap anywhere is the advert's, never the app's, and the app's own reading of input sees nothing.
  const double gameTime = ombrix::Time::timeAsDouble();
  TapAt({540, 960});
  EXPECT_FALSE(ombrix::Input::GetMouseButtonUp(0));
  EXPECT_TRUE(ombrix::Input::RawPointer().up);
  ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::F2);
  Frames(1);
  EXPECT_TRUE(ombrix::Keyboard::GetKeyDown(ombrix::KeyCode::F2)) << "the inspector's key is a tool's, above the advert";
  Frames(2);
  EXPECT_EQ(appClicks_, 0);
  EXPECT_EQ(ombrix::Time::timeAsDouble(), gameTime) << "game time stands still under the advert";
  testing::TestEngine().RunSeconds(0.5);

  // Closed before its end: skipped, no reward, and the app is back.
  TapOn(simulated::SimulatedAdOverlay::kCloseButtonName);
  Frames(3);
  EXPECT_EQ(SimControl::EventCount("skip"), 1);
  EXPECT_EQ(SimControl::EventCount("close"), 1);
  EXPECT_EQ(SimControl::EventCount("reward"), 0);
  EXPECT_FALSE(GameObject::Find(simulated::SimulatedAdOverlay::kCardName));
  EXPECT_FALSE(ombrix::Application::isCovered());
  EXPECT_FALSE(ombrix::AudioDevice::IsPaused());
  EXPECT_EQ(ombrix::Time::timeScale(), 1.0f);
  TapAt({540, 960});
  EXPECT_EQ(appClicks_, 1);
  ad->Destroy();
}

// Every window shape, and the taps of a player who hurried on into the advert or missed its button.
class SimulatedAdOverlayShapeTest : public SimulatedAdOverlayTest,
                                    public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SimulatedAdOverlayShapeTest, TheCardFitsTheWindowAndOnlyADeliberateTapOnItsActionIsAClick) {
  const auto [width, height] = GetParam();
  ombrix::Screen::SetSize(width, height);
  auto ad = Loaded<VelmoraRewardVideoAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadRewardVideoAd(r, f); });
  ASSERT_TRUE(ad && ad->Show());
  Frames(2);

  const ombrix::Rect screen{0, 0, float(width), float(height)};
  auto inside = [&](const ombrix::Rect& r) {
    return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.width <= screen.width + 0.5f &&
           r.y + r.height <= screen.height + 0.5f;
  };
  auto apart = [](const ombrix::Rect& a, const ombrix::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  };
  const char* parts[] = {"AdMark", "AdKind", "AdCountdown", simulated::SimulatedAdOverlay::kCloseButtonName, "AdPicture",
                         simulated::SimulatedAdOverlay::kActionName, "AdHint", "AdProgress"};
  for (const char* part : parts) EXPECT_TRUE(inside(OnScreen(part))) << part;
  EXPECT_TRUE(apart(OnScreen("AdHint"), OnScreen(simulated::SimulatedAdOverlay::kActionName)));
  EXPECT_TRUE(apart(OnScreen("AdHint"), OnScreen("AdProgress")));
  EXPECT_TRUE(apart(OnScreen("AdProgress"), OnScreen(simulated::SimulatedAdOverlay::kActionName)));
  EXPECT_TRUE(apart(OnScreen("AdPicture"), OnScreen(simulated::SimulatedAdOverlay::kCloseButtonName)));

  // A tap that came with the advert (a quick second tap on the control that opened it) does nothing.
  TapOn(simulated::SimulatedAdOverlay::kActionName);
  TapOn(simulated::SimulatedAdOverlay::kCloseButtonName);
  testing::TestEngine().RunSeconds(0.5);
  EXPECT_EQ(SimControl::EventCount("click"), 0);
  EXPECT_EQ(SimControl::EventCount("close"), 0);
  // Later, taps beside the call to action do nothing either: the backdrop, the card's blank places.
  const ombrix::Rect picture = OnScreen("AdPicture"), hint = OnScreen("AdHint");
  for (ombrix::Vector2 at : {ombrix::Vector2{1, 1}, {picture.x + picture.width / 2, picture.y + picture.height * 0.7f},
                             {hint.x + 2, hint.y + hint.height + 4}, {float(width) - 2, 2}})
    TapAt(at);
  Frames(2);
  EXPECT_EQ(SimControl::EventCount("click"), 0);
  TapOn(simulated::SimulatedAdOverlay::kActionName);
  Frames(2);
  EXPECT_EQ(SimControl::EventCount("click"), 1);
  EXPECT_EQ(appClicks_, 0);
  ad->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Windows, SimulatedAdOverlayShapeTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{360, 640}, std::pair{1280, 720},
                                           std::pair{960, 540}, std::pair{400, 900}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// As a phone pauses an advert's video while the app is in the background, the countdown and the reward
// wait for the app to come back, then go on from where they stood.
TEST_F(SimulatedAdOverlayTest, AnAdvertStandsStillWhileTheAppIsInTheBackground) {
  auto ad = Loaded<VelmoraRewardVideoAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadRewardVideoAd(r, f); });
  ASSERT_TRUE(ad && ad->Show());
  testing::TestEngine().RunSeconds(0.5);
  auto countdown = [] { return GameObject::Find("AdCountdownText")->GetComponent<ombrix::Text>()->text(); };
  const std::string halfway = countdown();
  ombrix::Application::SetInBackground(true);
  testing::TestEngine().RunSeconds(3);
  EXPECT_EQ(SimControl::EventCount("reward"), 0);
  EXPECT_EQ(countdown(), halfway);
  ombrix::Application::SetInBackground(false);
  testing::TestEngine().RunSeconds(0.4);
  EXPECT_EQ(SimControl::EventCount("reward"), 0) << "the advert had half of its second left";
  testing::TestEngine().RunSeconds(0.2);
  EXPECT_EQ(SimControl::EventCount("reward"), 1);
  EXPECT_EQ(countdown(), "结束");
  ad->Destroy();
}

// The drawn advert speaks the game's language, as a phone's advert speaks the device's, and a change of
// language reaches it even while its state stands still (the advert paused with the app).
TEST_F(SimulatedAdOverlayTest, TheAdvertsTextsFollowTheLanguage) {
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  native_->LoadRewardVideoAd(
      VelmoraAdRequest::Builder().WithSpaceId(30001).WithRewardName("gems").WithRewardAmount(5).Build(),
      [&](auto a) { ad = a; });
  Frames(4);
  ASSERT_TRUE(ad && ad->Show());
  Frames(2);
  EXPECT_EQ(TextOf("AdHint"), "看完视频可获得「gems ×5」，提前关闭将无法获得");
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  Frames(1);
  const std::pair<const char*, const char*> playing[] = {
      {"AdMarkText", "Ad"},      {"AdKind", "Rewarded ad"},        {"AdCountdownText", "1s"},
      {"AdCloseText", "Skip"},   {"AdTitle", "Starsea Voyage"},    {"AdActionText", "Install"},
      {"AdHint", "Watch to the end for gems ×5; skip and lose it"},
  };
  for (const auto& [name, text] : playing) EXPECT_EQ(TextOf(name), text) << name;

  testing::TestEngine().RunSeconds(1.2);
  ASSERT_EQ(SimControl::EventCount("reward"), 1);
  EXPECT_EQ(TextOf("AdCountdownText"), "Done");
  EXPECT_EQ(TextOf("AdHint"), "Reward earned. You may close the ad.");
  EXPECT_EQ(TextOf("AdCloseText"), "Close");

  ombrix::Application::SetInBackground(true);
  Frames(2);
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("zh"));
  Frames(1);
  EXPECT_EQ(TextOf("AdCountdownText"), "结束");
  EXPECT_EQ(TextOf("AdHint"), "奖励已获得，可关闭广告");
  EXPECT_EQ(TextOf("AdCloseText"), "关闭");
  EXPECT_EQ(TextOf("AdKind"), "激励视频");
  ombrix::Application::SetInBackground(false);
  ad->Destroy();
}

// A program of its own, whose resources hold no language tables, still shows the adverts' words.
TEST(SimulatedAdTextsTest, TheLibraryCarriesItsWordsIntoAProgramWithoutTables) {
  const std::filesystem::path previous = ombrix::Resources::Root();
  const std::filesystem::path bare = dreamweave::testing::UniqueTempPath("simulated_ad_texts");
  std::filesystem::create_directories(bare);
  ombrix::Resources::SetRoot(bare);
  ombrix::StringTable::Reset();
  simulated::AddSimulatedAdTexts();
  EXPECT_EQ(ombrix::StringTable::Get("simad.title"), "星海奇旅");
  EXPECT_EQ(ombrix::StringTable::Get("common.back"), "返回");
  EXPECT_EQ(ombrix::StringTable::Get("battle.stage"), "battle.stage");  // only its own: the game's are the game's
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  EXPECT_EQ(ombrix::StringTable::Get("simad.title"), "Starsea Voyage");
  ombrix::StringTable::Reset();
  ombrix::Resources::SetRoot(previous);
  std::filesystem::remove_all(bare);
}

TEST_F(SimulatedAdOverlayTest, AnInterstitialOffersItsCloseOnlyAfterItsDelay) {
  SimControl::SetInterstitialCloseDelayMillis(500);
  auto ad = Loaded<VelmoraInterstitialAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadInterstitialAd(r, f); });
  ASSERT_TRUE(ad && ad->Show());
  Frames(2);
  EXPECT_FALSE(GameObject::Find(simulated::SimulatedAdOverlay::kCloseButtonName));
  testing::TestEngine().RunSeconds(0.6);
  TapOn(simulated::SimulatedAdOverlay::kCloseButtonName);
  Frames(3);
  EXPECT_EQ(SimControl::EventCount("close"), 1);
  EXPECT_FALSE(ombrix::Application::isCovered());
  ad->Destroy();
}

TEST_F(SimulatedAdOverlayTest, TheBackKeyClosesTheAdvertOnceItsCloseIsOfferedAndNeverReachesTheApp) {
  SimControl::SetInterstitialCloseDelayMillis(500);
  auto ad = Loaded<VelmoraInterstitialAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadInterstitialAd(r, f); });
  ASSERT_TRUE(ad && ad->Show());
  Frames(2);
  auto back = [this] {
    ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(ombrix::Keyboard::GetKeyDown(ombrix::KeyCode::Escape)) << "the app never sees it";
    Frames(2);
  };
  back();
  EXPECT_TRUE(ombrix::Application::isCovered()) << "no close offered yet";
  testing::TestEngine().RunSeconds(0.6);
  back();
  EXPECT_EQ(SimControl::EventCount("close"), 1);
  EXPECT_FALSE(ombrix::Application::isCovered());
  ad->Destroy();
}

TEST_F(SimulatedAdOverlayTest, ABannerTakesOnlyTheTapsOnItsStripUntilDestroyed) {
  auto ad = Loaded<VelmoraBannerAd>([](VelmoraAdNative& n, auto r, auto f) { n.LoadBannerAd(r, f); });
  ASSERT_TRUE(ad);
  VelmoraAdShowOptions top{VelmoraBannerAlignment::Top, 20};
  ASSERT_TRUE(ad->Show(&top));
  Frames(2);
  GameObject* strip = GameObject::Find(simulated::SimulatedAdOverlay::kBannerName);
  ASSERT_TRUE(strip);
  const ombrix::Rect r = strip->GetComponent<ombrix::RectTransform>()->worldRect();
  EXPECT_FLOAT_EQ(r.y + r.height, 1920 - 20) << "at the top, 20 units down";
  EXPECT_FALSE(ombrix::Application::isCovered());

  TapOn(simulated::SimulatedAdOverlay::kBannerName);
  TapAt({540, 960});
  Frames(2);
  EXPECT_EQ(SimControl::EventCount("click"), 1);
  EXPECT_EQ(appClicks_, 1);

  testing::TestEngine().RunSeconds(3);
  EXPECT_TRUE(GameObject::Find(simulated::SimulatedAdOverlay::kBannerName)) << "a banner stays until destroyed";
  ad->Destroy();
  Frames(2);
  EXPECT_FALSE(GameObject::Find(simulated::SimulatedAdOverlay::kBannerName));
}

}  // namespace
}  // namespace velmora
