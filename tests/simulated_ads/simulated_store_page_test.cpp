// The store page a click on a simulated advert opens, through the real pointer path: 立即下载 on a
// full-screen advert and a tap on a banner open it over everything, the advert's close included, and 返回
// or the back key bring the player back to where they were.
#include "simulated_ads/simulated_store_page.h"

#include <gtest/gtest.h>

#include "ombrix/core/game_object.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_builders.h"
#include "simulated_ads/simulated_ad_overlay.h"
#include "velmora/velmora.h"
#include "simulated_screen_test.h"

namespace velmora {
namespace {

using ombrix::GameObject;
using testing::SimControl;

class SimulatedStorePageTest : public testing::SimulatedScreenTest {
 protected:
  void SetUp() override {
    SimulatedScreenTest::SetUp();
    simulated::SimulatedAdOverlay::Create();
    page_ = simulated::SimulatedStorePage::Create();
    Frames(2);
  }
  void TapOn(const std::string& name) {
    ASSERT_TRUE(GameObject::Find(name)) << name;
    const ombrix::Rect r = OnScreen(name);
    ombrix::Input::QueuePointerDown({r.x + r.width / 2, r.y + r.height / 2});
    ombrix::Input::QueuePointerUp({r.x + r.width / 2, r.y + r.height / 2});
    Frames(2);
  }
  static bool PageShown() {
    GameObject* page = GameObject::Find(simulated::SimulatedStorePage::kPageName);
    return page && page->activeInHierarchy();
  }

  simulated::SimulatedStorePage* page_ = nullptr;
};

TEST_F(SimulatedStorePageTest, DownloadOpensTheStorePageOverTheAdvertUntilThePlayerComesBack) {
  std::shared_ptr<VelmoraRewardVideoAd> ad;
  native_->LoadRewardVideoAd(VelmoraAdRequest::Builder().WithSpaceId(30001).Build(), [&](auto a) { ad = a; });
  Frames(4);
  ASSERT_TRUE(ad && ad->Show());
  testing::TestEngine().RunSeconds(0.6);  // past the guard against taps meant for the app
  EXPECT_FALSE(PageShown());

  TapOn(simulated::SimulatedAdOverlay::kActionName);
  EXPECT_EQ(SimControl::EventCount("click"), 1);
  EXPECT_TRUE(PageShown());
  EXPECT_EQ(page_->openFor(), ad->HandleId());
  EXPECT_TRUE(log_->Contains("Simulated store page opened for the advert " + ad->HandleId()));
  testing::TestEngine().RunSeconds(0.5);  // the advert's end: its close is offered, beneath the page
  TapOn(simulated::SimulatedAdOverlay::kCloseButtonName);
  EXPECT_EQ(SimControl::EventCount("close"), 0) << "the store page is over the advert";

  TapOn(simulated::SimulatedStorePage::kBackButtonName);
  EXPECT_FALSE(PageShown());
  TapOn(simulated::SimulatedAdOverlay::kCloseButtonName);
  EXPECT_EQ(SimControl::EventCount("close"), 1);
  ad->Destroy();
}

TEST_F(SimulatedStorePageTest, ABannerTapOpensItAndTheBackKeyComesBack) {
  std::shared_ptr<VelmoraBannerAd> banner;
  native_->LoadBannerAd(VelmoraAdRequest::Builder().WithSpaceId(30002).Build(), [&](auto a) { banner = a; });
  Frames(4);
  ASSERT_TRUE(banner && banner->Show());
  Frames(2);
  TapOn(simulated::SimulatedAdOverlay::kBannerName);
  EXPECT_TRUE(PageShown());
  ombrix::Keyboard::QueueKeyDown(ombrix::KeyCode::Escape);
  Frames(3);
  EXPECT_FALSE(PageShown());
  EXPECT_EQ(SimControl::EventCount("click"), 1);
  banner->Destroy();
}

// The page and the banner are built before they show: their texts follow a later change of language.
TEST_F(SimulatedStorePageTest, ThePageAndTheBannerFollowTheLanguage) {
  std::shared_ptr<VelmoraBannerAd> banner;
  native_->LoadBannerAd(VelmoraAdRequest::Builder().WithSpaceId(30002).Build(), [&](auto a) { banner = a; });
  Frames(4);
  ASSERT_TRUE(banner && banner->Show());
  Frames(2);
  auto text = [](const char* name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<ombrix::Text>()->text() : std::string("<none>");
  };
  EXPECT_EQ(text("AdBannerActionText"), "立即下载");
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  TapOn(simulated::SimulatedAdOverlay::kBannerName);
  ASSERT_TRUE(PageShown());
  const std::pair<const char*, const char*> english[] = {
      {"AdBannerTitle", "Starsea Voyage"}, {"AdBannerSlogan", "A new adventure · Free to play"},
      {"AdBannerActionText", "Install"},   {"StorePageHeader", "Store"},
      {"StorePageTitle", "Starsea Voyage"}, {"StorePageGetText", "Opening download…"},
      {"StorePageBackText", "Back"},
  };
  for (const auto& [name, expected] : english) EXPECT_EQ(text(name), expected) << name;
  banner->Destroy();
}

}  // namespace
}  // namespace velmora
