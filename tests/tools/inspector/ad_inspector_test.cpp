// The advert inspector: F2 (through a script's key press) opens and closes it over every other canvas,
// it lists the layer's adverts in the order they were made and follows their true state live (one let go
// stays as it was, with its events), a long list scrolls, and its action buttons show what they did.
#include "tools/inspector/ad_inspector.h"

#include <gmock/gmock.h>

#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/ui_builders.h"
#include "velmora/testing/velmora_test_support.h"
#include "velmora/velmora.h"

namespace dreamweave::tools {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using velmora::testing::VelmoraFakePlatformBridge;

// Drives the advert inspector from outside: tests load adverts through the fake platform bridge,
// send native events, run short scripts that press keys and let time pass, then read the panel's
// rows as text or find its objects by name. The engine, the fake's scope, the script clock and the
// loader are members, so they exist before the constructor body starts the empty scene. A sent
// event reaches its advert on a later frame, so a script has to run between SendEvent and a check
// of its effect. Tests hold adverts by shared pointer, and dropping the last one makes a row say
// "let go".
class AdInspectorTest : public ::testing::Test {
 protected:
  AdInspectorTest() {
    ombrix::SceneManager::Register("InspectorTestScene", [] {});
    engine->Start("InspectorTestScene");
  }
  // ASSERT_TRUE returns from this helper, not from the test that called it: after a script that
  // fails to parse or run, the test is marked failed but its later lines still run.
  void RunScript(const std::string& text) {
    std::string error;
    auto script = ombrix::AutomationScript::Parse(text, "inspect.txt", &error);
    ASSERT_TRUE(script && script->Run(*engine, clock, &error)) << error;
  }
  // The callback writes to a local by reference, so this works only while the fake answers inside
  // the load call; an answer held back until later would write to a variable that is gone. A
  // failed load leaves the result null.
  std::shared_ptr<velmora::VelmoraRewardVideoAd> LoadReward(std::int64_t slot) {
    std::shared_ptr<velmora::VelmoraRewardVideoAd> ad;
    loader->LoadRewardVideoAd(velmora::VelmoraAdRequest::Builder().WithSpaceId(slot).Build(),
                              [&](auto loaded) { ad = loaded; });
    return ad;
  }

  std::unique_ptr<ombrix::Engine> engine = std::make_unique<ombrix::Engine>();
  velmora::testing::VelmoraTestScope velmora;
  ombrix::ManualWallClock clock;
  std::unique_ptr<velmora::VelmoraAdNative> loader = velmora::VelmoraAdManager::CreateAdNative();
};

TEST_F(AdInspectorTest, F2OpensAndClosesItAboveEveryOtherCanvas) {
  auto* inspector = AdInspector::Install();
  // Made after the inspector and given a high order, so the panel can come last in the canvas list
  // neither by being newest nor by default.
  auto* later = ombrix::CreateUiObject("LaterOverlay", nullptr)->AddComponent<ombrix::Canvas>();
  later->sortingOrder = 1000;
  EXPECT_FALSE(inspector->isOpen());

  RunScript("key F2\n");
  EXPECT_TRUE(inspector->isOpen());
  EXPECT_EQ(ombrix::Canvas::AllCanvases().back(), inspector->gameObject()->GetComponent<ombrix::Canvas>());
  EXPECT_THAT(inspector->RowTexts(), Contains("No advert is loading or loaded."));

  RunScript("wait 0.5\nkey F2\n");
  EXPECT_FALSE(inspector->isOpen());

  ombrix::EnsureEventSystem();  // as every scene that installs it has
  RunScript("key F2\nkey Escape\n");  // the back key closes it too
  EXPECT_FALSE(inspector->isOpen());
}

TEST_F(AdInspectorTest, ListsEachAdvertAndFollowsItLive) {
  auto* inspector = AdInspector::Install();
  velmora::VelmoraAdSdk::Init(velmora::VelmoraAdConfig::Builder().WithMediaId(5001).WithMediaKey("hidden-key").Build());
  auto ad = LoadReward(901);
  ASSERT_TRUE(ad);
  RunScript("key F2\n");
  auto rows = inspector->RowTexts();
  EXPECT_THAT(rows, Contains("Initialisation: initialised  —  success (fake_bridge)"));
  EXPECT_THAT(rows, Contains(HasSubstr("MediaKey=***")));
  EXPECT_THAT(rows, Contains("Adverts (1)"));
  EXPECT_THAT(rows, Contains("RewardVideo · slot 901 · ready · loaded at 0.00 s"));
  for (const auto& row : rows) EXPECT_THAT(row, ::testing::Not(HasSubstr("hidden-key")));

  ASSERT_TRUE(ad->Show());
  VelmoraFakePlatformBridge::SendEvent(ad->HandleId(), "show");
  RunScript("wait 0.5\n");
  rows = inspector->RowTexts();
  EXPECT_THAT(rows, Contains("RewardVideo · slot 901 · showing · loaded at 0.00 s"));
  EXPECT_THAT(rows, Contains("  id " + ad->HandleId() + "\n  0.03 s  show"));

  // Set after slot 901 has loaded, so it affects the next load and leaves the first advert alone.
  // The null that LoadReward then returns is of no use here; the failure is read from the panel,
  // which is still open.
  velmora.fake->SetLoadFailure(velmora::VelmoraError("no_fill", "No advert to show"));
  LoadReward(902);
  RunScript("wait 0.1\n");
  EXPECT_THAT(inspector->RowTexts(), Contains(HasSubstr("RewardVideo · slot 902 · no_fill: No advert to show")));
}

// Picks the advert lines out of the panel and cuts each at " · loaded", so that load times don't
// matter: "RewardVideo · slot 120 · ready · loaded at 0.00 s" becomes "RewardVideo · slot 120 ·
// ready". A line without that part is kept whole, because substr with npos takes everything.
std::vector<std::string> AdvertRows(const AdInspector& inspector) {
  std::vector<std::string> rows;
  for (const auto& row : inspector.RowTexts())
    if (row.rfind("RewardVideo · slot ", 0) == 0) rows.push_back(row.substr(0, row.find(" · loaded")));
  return rows;
}

// The advert ends while the panel is closed: opened later, the panel still shows it where it was made, as
// it was when the game let it go; one let go unshown says that it never showed.
TEST_F(AdInspectorTest, AdvertsStayInTheOrderTheyWereMadeAndOneLetGoKeepsItsStateAndEvents) {
  auto* inspector = AdInspector::Install();
  std::vector<std::shared_ptr<velmora::VelmoraRewardVideoAd>> held;
  // 120, 9, 31 is sorted neither as numbers nor as text, in either direction, so a list ordered by
  // slot would fail the check below.
  for (std::int64_t slot : {120, 9, 31}) held.push_back(LoadReward(slot));
  ASSERT_TRUE(held[1]->Show());
  const std::string id = held[1]->HandleId();
  VelmoraFakePlatformBridge::SendEvent(id, "show");
  VelmoraFakePlatformBridge::SendEvent(id, "close");
  // Lets the queued show and close arrive while the panel is still closed. Both land in one frame,
  // which is why both carry 0.02 s in the last check.
  RunScript("wait 0.1\n");
  RunScript("key F2\n");
  EXPECT_THAT(AdvertRows(*inspector), Contains("RewardVideo · slot 9 · closed")) << "a closed advert is not showing";
  RunScript("key F2\n");
  held[1]->Destroy();
  held[1].reset();
  // The id has to be copied out before the reset, which drops the last reference to the advert.
  const std::string unshown = held[2]->HandleId();
  held[2].reset();
  RunScript("wait 0.1\nkey F2\n");
  EXPECT_THAT(AdvertRows(*inspector),
              ::testing::ElementsAre("RewardVideo · slot 120 · ready", "RewardVideo · slot 9 · destroyed · let go",
                                     "RewardVideo · slot 31 · ready · let go"));
  EXPECT_THAT(inspector->RowTexts(), Contains("  id " + id + "\n  0.02 s  show\n  0.02 s  close"));
  EXPECT_THAT(inspector->RowTexts(), Contains("  id " + unshown + "\n  never shown"));
}

TEST_F(AdInspectorTest, ALongListScrollsToItsLastRow) {
  auto* inspector = AdInspector::Install();
  std::vector<std::shared_ptr<velmora::VelmoraRewardVideoAd>> held;
  for (std::int64_t slot = 1; slot <= 12; ++slot) held.push_back(LoadReward(slot));
  RunScript("key F2\n");
  // Row positions are read straight after, so the layout has to be brought up to date first; the
  // same holds after the scroll position changes.
  ombrix::Canvas::ForceUpdateCanvases();
  auto* scroll = ombrix::GameObject::Find("AdInspectorList")->GetComponent<ombrix::ScrollRect>();
  const ombrix::Rect view = scroll->viewport()->worldRect();
  ASSERT_GT(scroll->content()->worldRect().height, view.height);  // longer than the panel

  // Row objects are numbered from zero, so with n texts the last is AdInspectorRow(n-1).
  auto* last = ombrix::GameObject::Find("AdInspectorRow" + std::to_string(inspector->RowTexts().size() - 1));
  EXPECT_LT(last->GetComponent<ombrix::RectTransform>()->worldRect().y, view.y);  // below the view
  scroll->set_verticalNormalizedPosition(0);
  ombrix::Canvas::ForceUpdateCanvases();
  // World y grows upwards, so a row is in view once its lower edge is no lower than the view's;
  // the half unit allows for rounding.
  EXPECT_GE(last->GetComponent<ombrix::RectTransform>()->worldRect().y, view.y - 0.5f);
}

// A longer answer wraps inside the status line's own two lines: the buttons stay where they are.
TEST_F(AdInspectorTest, AWrappingStatusDoesNotMoveTheButtons) {
  AdInspector::Install({{"LongButton", "Long", [] { return std::string(160, 'x') + " " + std::string(60, 'y'); }, ""}});
  RunScript("key F2\n");
  // Forces a layout before each reading. Without it the second reading could return the position
  // from before the long status was set, and the test would pass without proving anything.
  auto buttonY = [] {
    ombrix::Canvas::ForceUpdateCanvases();
    return ombrix::GameObject::Find("LongButton")->GetComponent<ombrix::RectTransform>()->worldRect().y;
  };
  const float before = buttonY();
  ASSERT_TRUE(ombrix::GameObject::Find("LongButton")->GetComponent<ombrix::Button>()->Press());
  EXPECT_EQ(buttonY(), before);
}

TEST_F(AdInspectorTest, ActionButtonsShowWhatTheyDid) {
  int runs = 0;
  // The action's returned string becomes the status text. Counting in the string shows that the
  // second press replaces "ran 1" rather than adding to it or leaving it.
  auto* inspector = AdInspector::Install({{"CountButton", "Count", [&] { return "ran " + std::to_string(++runs); }, ""}});
  RunScript("key F2\n");
  auto* button = ombrix::GameObject::Find("CountButton")->GetComponent<ombrix::Button>();
  ASSERT_TRUE(button->Press());
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(ombrix::GameObject::Find("AdInspectorStatus")->GetComponent<ombrix::Text>()->text(), "ran 2");
  EXPECT_TRUE(inspector->isOpen());
}

}  // namespace
}  // namespace dreamweave::tools
