// The demo's screen: its structure and layout numbers, the safe area, the log panel's collapse, unread
// count and drag limits, the font fallback, grey buttons and the room left for a banner.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "demo_fixture.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/input.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/text.h"
#include "tests/support/unique_temp_path.h"

namespace dreamweave::demo {
namespace {

using ombrix::GameObject;
using ombrix::Vector2;

// Paths run from the canvas root, with a slash between object names. Most callers dereference the
// result at once, so renaming or moving an object in the demo's tree means changing the paths here
// as well.
GameObject* Find(const char* path) { return GameObject::Find("VelmoraDemoCanvas")->FindChild(path); }

TEST_F(DemoTest, BuildsTheSectionsInOrderInsideTheSafeArea) {
  GameObject* content = Find("SafeArea/ScrollView/Viewport/Content");
  ASSERT_NE(content, nullptr);
  std::vector<std::string> names;
  for (auto* child : content->children()) names.push_back(child->name());
  // Comparing the whole vector checks the order and the exact set together: a section that is
  // added, dropped or moved fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"Hero", "InitSection", "RewardSection", "InterstitialSection",
                                             "BannerSection", "SplashSection", "FeedSection"}));
  auto* title = Find("SafeArea/ScrollView/Viewport/Content/RewardSection/RewardSectionTitle")
                    ->GetComponent<ombrix::Text>();
  EXPECT_EQ(title->text(), "激励视频广告");
  EXPECT_EQ(title->fontSize(), 46);
  EXPECT_EQ(Find("SafeArea/StatusOverlay")->parent()->name(), "SafeArea");
  // Siblings are drawn in child order, so the last child ends up on top.
  EXPECT_EQ(Find("SafeArea")->children().back()->name(), "StatusOverlay");  // drawn over the page

  // The content is as tall as its sections, so the page scrolls to the last one.
  auto* contentRect = content->GetComponent<ombrix::RectTransform>();
  EXPECT_FLOAT_EQ(contentRect->rect().height, ombrix::LayoutUtility::GetPreferredHeight(contentRect));
  // 1920 is the height of the test screen, so the page is known to need scrolling.
  EXPECT_GT(contentRect->rect().height, 1920);

  // Minimum text heights: max(42, 0.6 x size + 20).
  auto minHeight = [](const char* path) {
    return ombrix::LayoutUtility::GetMinHeight(Find(path)->GetComponent<ombrix::RectTransform>());
  };
  // A minimum of 56 corresponds to a font size of 60: 0.6 x 60 + 20 = 56. The slot label below
  // sits on the floor instead, which holds for sizes up to about 36, where the formula gives less
  // than 42.
  EXPECT_FLOAT_EQ(minHeight("SafeArea/ScrollView/Viewport/Content/Hero/HeroTitle"), 56);
  EXPECT_FLOAT_EQ(minHeight("SafeArea/ScrollView/Viewport/Content/RewardSection/RewardSlot/RewardSlotLabel"), 42);
}

TEST_F(DemoTest, FollowsTheSafeAreaAndIgnoresAnEmptyScreen) {
  // The area starts 108 pixels above the bottom and is 1728 high, so its top is at 108 + 1728 =
  // 1836. That leaves 84 pixels free at the top of the 1920 screen. The anchors are these edges as
  // fractions of the screen height.
  ombrix::Screen::SetSafeArea({0, 108, 1080, 1728});
  engine.Step();
  auto* safe = demo->safeAreaRect;
  EXPECT_FLOAT_EQ(safe->anchorMin().y, 108.0f / 1920);
  EXPECT_FLOAT_EQ(safe->anchorMax().y, 1836.0f / 1920);
  // With no offset the rectangle's edge lies exactly on its anchor, so the anchors alone place it.
  EXPECT_FLOAT_EQ(safe->offsetMin().x, 0);

  // The anchors are quotients by the screen size, so a size of zero has no usable result. The demo
  // must keep the anchors it had.
  ombrix::Screen::SetSize(0, 0);
  engine.Step();
  EXPECT_FLOAT_EQ(safe->anchorMin().y, 108.0f / 1920);

  // Turned to landscape: the whole screen is safe again.
  ombrix::Screen::SetSize(1920, 1080);
  // The demo picks up a new screen size during a step, not at the moment it is set.
  engine.Step();
  EXPECT_FLOAT_EQ(safe->anchorMin().y, 0);
  EXPECT_FLOAT_EQ(safe->anchorMax().y, 1);
  EXPECT_EQ(demo->lastSafeAreaOrientation, int(ombrix::ScreenOrientation::Landscape));
}

TEST_F(DemoTest, CollapsingCountsUnreadLinesAndExpandingResetsThem) {
  auto* overlay = demo->statusOverlay;
  EXPECT_FLOAT_EQ(overlay->rect().width, 480);
  EXPECT_FLOAT_EQ(overlay->rect().height, 320);
  EXPECT_EQ(demo->statusToggleLabel->text(), "收起日志");

  // Pressing the real button also checks that it is wired to the toggle. The expansion further
  // down calls the method directly.
  Find("SafeArea/StatusOverlay/Header/ToggleButton")->GetComponent<ombrix::Button>()->Press();
  EXPECT_TRUE(demo->statusPanelCollapsed);
  // Only the header's 86 units remain of the 320. The width must not change with the state.
  EXPECT_FLOAT_EQ(overlay->rect().height, 86);
  EXPECT_FLOAT_EQ(overlay->rect().width, 480);
  EXPECT_FALSE(demo->statusBody->activeSelf());
  EXPECT_FALSE(demo->statusScroll->enabled());
  EXPECT_EQ(demo->statusToggleLabel->text(), "展开日志");

  // Lines logged while the panel is collapsed are still added to the log, and each raises the
  // unread count by one.
  for (int i = 0; i < 5; ++i) demo->Log("line");
  EXPECT_EQ(demo->statusUnreadCount, 5);
  EXPECT_EQ(demo->statusToggleLabel->text(), "展开日志 (+5)");

  demo->ToggleStatusPanel();
  EXPECT_FALSE(demo->statusPanelCollapsed);
  EXPECT_EQ(demo->statusUnreadCount, 0);
  EXPECT_EQ(demo->statusToggleLabel->text(), "收起日志");
  EXPECT_FLOAT_EQ(overlay->rect().height, 320);
  EXPECT_TRUE(demo->statusBody->activeSelf());
  // Position 0 is the bottom of the scroll range, so the reopened panel shows the newest lines.
  EXPECT_FLOAT_EQ(demo->statusScroll->verticalNormalizedPosition(), 0);
}

// Sends pointer events through the input queue instead of calling the drag handlers, so finding
// the object under the pointer and telling a drag from a click are tested too.
class DemoDragTest : public DemoTest {
 protected:
  // The panel's top-right corner in screen pixels (canvas units equal pixels at 1080 x 1920).
  Vector2 TopRight() const {
    // The position is measured from the screen's top-right corner and is negative inwards. At rest
    // it is (-32, -32), which puts the corner at (1048, 1888).
    Vector2 p = demo->statusOverlay->anchoredPosition();
    return {1080 + p.x, 1920 + p.y};
  }
  // Presses on the panel's title, then moves the pointer by each offset from the press in turn.
  void DragHeader(std::vector<Vector2> by) {
    // The point is worked out from the panel's current place, so a second drag in the same test
    // still hits the title. At rest it is (700, 1850), 38 below the top edge and so inside the 86
    // high header.
    Vector2 at{TopRight().x - 348, TopRight().y - 38};
    Drag(at, by);
  }
  void Drag(Vector2 at, std::vector<Vector2> by) {
    // Press, moves and release each get a step of their own, so the drag is seen as a sequence
    // over several frames.
    ombrix::Input::QueuePointerDown(at);
    engine.Step();
    Vector2 last = at;
    for (Vector2 d : by) {
      // Offsets count from the press and do not add up: -20 followed by -100 ends 100 away, not
      // 120.
      last = {at.x + d.x, at.y + d.y};
      ombrix::Input::QueuePointerMove(last);
      engine.Step();
    }
    // Releasing at the last position adds no movement of its own.
    ombrix::Input::QueuePointerUp(last);
    engine.Step();
  }
};

TEST_F(DemoDragTest, TheHeaderMovesThePanelWhichStopsAtTheEdges) {
  // The short first move starts the drag, and the second sets the final distance. The panel
  // travels the full 100, so the distance spent on starting the drag is not lost.
  DragHeader({{-20, -20}, {-100, -100}});
  Vector2 p = demo->statusOverlay->anchoredPosition();
  EXPECT_FLOAT_EQ(p.x, -32 - 100);
  EXPECT_FLOAT_EQ(p.y, -32 - 100);

  // This drag begins at (-132, -132), where the last one ended. Unlimited, it would reach 1868;
  // the panel stops at 0, its corner in the screen's corner.
  DragHeader({{20, 20}, {2000, 2000}});
  p = demo->statusOverlay->anchoredPosition();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);

  DragHeader({{-20, -20}, {-3000, -3000}});
  p = demo->statusOverlay->anchoredPosition();
  // The lower limits are panel size minus screen size: 480 - 1080 = -600 puts the left edge on the
  // screen's left, and 320 - 1920 = -1600 puts the bottom edge on the screen's bottom.
  EXPECT_FLOAT_EQ(p.x, 480 - 1080);
  EXPECT_FLOAT_EQ(p.y, 320 - 1920);
}

TEST_F(DemoDragTest, TheCollapsedPanelMayGoLower) {
  demo->ToggleStatusPanel();
  DragHeader({{-20, -20}, {-3000, -3000}});
  // The limit follows the current height: 86 - 1920 = -1834, which is 234 lower than the open
  // panel may go.
  EXPECT_FLOAT_EQ(demo->statusOverlay->anchoredPosition().y, 86 - 1920);
}

TEST_F(DemoDragTest, ADragThatStartsOnTheCollapseButtonMovesThePanelWithoutAJump) {
  // The press lands on the toggle button, yet the panel follows the pointer: 50 to the left in
  // all, with the height unchanged.
  Drag({TopRight().x - 100, TopRight().y - 46}, {{-20, 0}, {-50, 0}});
  EXPECT_FLOAT_EQ(demo->statusOverlay->anchoredPosition().x, -32 - 50);
  EXPECT_FLOAT_EQ(demo->statusOverlay->anchoredPosition().y, -32);
  EXPECT_FALSE(demo->statusPanelCollapsed);  // a drag is no click
}

TEST_F(DemoDragTest, DraggingTheLogBodyScrollsTheLogAndLeavesThePanel) {
  // Thirty lines are more than the body can show, so there is something to scroll.
  for (int i = 0; i < 30; ++i) demo->Log("line");
  engine.Step();
  Vector2 before = demo->statusOverlay->anchoredPosition();
  ASSERT_FLOAT_EQ(demo->statusScroll->verticalNormalizedPosition(), 0);
  // 200 below the top edge is past the 86 high header, so the press falls on the log. Pulling the
  // content down uncovers older lines, which raises the position above 0.
  Drag({TopRight().x - 240, TopRight().y - 200}, {{0, -20}, {0, -80}});
  EXPECT_FLOAT_EQ(demo->statusOverlay->anchoredPosition().x, before.x);
  EXPECT_FLOAT_EQ(demo->statusOverlay->anchoredPosition().y, before.y);
  EXPECT_GT(demo->statusScroll->verticalNormalizedPosition(), 0);
}

TEST_F(DemoTest, WithoutAnyFontEveryTextUsesTheBuiltInOneAndLabelsDoNotBestFit) {
  EXPECT_FALSE(demo->useStaticFont);
  EXPECT_EQ(demo->uiFont, ombrix::Font::Builtin());
  EXPECT_TRUE(sink->Contains("[Velmora Demo] Falling back to built-in Arial font"));
  auto* label = Find("SafeArea/ScrollView/Viewport/Content/InitSection/InitButtons/InitButton/InitButtonLabel")
                    ->GetComponent<ombrix::Text>();
  EXPECT_EQ(label->font(), ombrix::Font::Builtin());
  EXPECT_EQ(label->text(), "初始化 SDK");
  // Best fit is tied to the shipped font, so labels keep their set size with the built-in one.
  EXPECT_FALSE(label->resizeTextForBestFit());
  EXPECT_EQ(demo->statusText->font(), ombrix::Font::Builtin());
}

}  // namespace
}  // namespace dreamweave::demo

namespace dreamweave::demo {
namespace {

// The font resource shipped under the resources folder: the demo uses it and lets button labels fit.
// The folder has the language tables too, as the shipped one does.
class DemoStaticFontTest : public DemoTest {
 protected:
  // The files and the new root must be in place before the base SetUp, because the demo it leaves
  // running has already chosen its font.
  void SetUp() override {
    std::filesystem::create_directories(root / "VelmoraAdFonts");
    // The content is no real font; these tests rely on the file's name only. The temporary stream
    // closes at the end of the statement, so the file is complete before anything looks for it.
    std::ofstream(root / "VelmoraAdFonts" / "NotoSansSC-Regular.ttf") << "font";
    std::filesystem::copy(previous / ombrix::StringTable::kFolder, root / ombrix::StringTable::kFolder);
    ombrix::Resources::SetRoot(root);
    DemoTest::SetUp();
  }
  // The demo goes first, then the old root returns, and only then is the folder deleted, so the
  // resources never point at a removed folder.
  void TearDown() override {
    DemoTest::TearDown();
    ombrix::Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
  }
  // Initialised when the fixture is constructed, before SetUp changes the root, so it holds the
  // value to restore.
  std::filesystem::path previous = ombrix::Resources::Root();
  std::filesystem::path root = dreamweave::testing::UniqueTempPath("velmora_demo_font_test");
};

TEST_F(DemoStaticFontTest, UsesTheShippedFontAndBestFitsButtonLabels) {
  EXPECT_TRUE(demo->useStaticFont);
  EXPECT_EQ(demo->uiFont->name, "NotoSansSC-Regular");
  EXPECT_TRUE(sink->Contains("[Velmora Demo] Using static font: NotoSansSC-Regular"));
  auto* label = Find("SafeArea/ScrollView/Viewport/Content/RewardSection/RewardButtons/RewardLoad/RewardLoadLabel")
                    ->GetComponent<ombrix::Text>();
  EXPECT_EQ(label->font(), demo->uiFont);
  EXPECT_TRUE(label->resizeTextForBestFit());
  // The label may shrink to 22 to fit its button and grow no larger than 34.
  EXPECT_EQ(label->resizeTextMinSize(), 22);
  EXPECT_EQ(label->resizeTextMaxSize(), 34);
  EXPECT_EQ(label->text(), "加载激励");
}

TEST_F(DemoTest, TheFirstLineReplacesAnEmptyLog) {
  // Clears what the demo wrote at its start. The first line must then come without a newline
  // before it, while the second is joined with one.
  demo->statusText->set_text("");
  demo->Log("第一行");
  EXPECT_EQ(demo->statusText->text(), std::string(kTime) + "第一行");
  demo->Log("第二行");
  EXPECT_EQ(demo->statusText->text(), std::string(kTime) + "第一行\n" + kTime + "第二行");
}


// The page's controls pressed as a player presses them: a press and release at their centre on the screen.
class DemoTapTest : public DemoTest {
 protected:
  // The centre must be on the screen for the press to land, so controls far down the page need
  // ScrollToTheBottom first. A failed ASSERT here leaves only this helper; the calling test goes
  // on.
  void Tap(const char* name) {
    GameObject* object = GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    const auto r = ombrix::ScreenRectOf(object);
    ASSERT_TRUE(r) << name;
    const Vector2 at{r->x + r->width / 2, r->y + r->height / 2};
    ombrix::Input::QueuePointerDown(at);
    ombrix::Input::QueuePointerUp(at);
    engine.Step();
  }
  // The step after the change lets the new position take effect before any screen rectangle is
  // read.
  void ScrollToTheBottom() {
    Find("SafeArea/ScrollView")->GetComponent<ombrix::ScrollRect>()->set_verticalNormalizedPosition(0);
    engine.Step();
  }
  // Gives the colour as drawn, tint included. The tint fades over time, so after a change of state
  // the engine has to run for a moment before comparing.
  ombrix::Color Face(const char* name) { return GameObject::Find(name)->GetComponent<ombrix::Image>()->drawColor(); }
  static constexpr ombrix::Color kGrey{0.40f, 0.43f, 0.48f, 1};
};

TEST_F(DemoTapTest, AButtonThatCannotActIsGreyAndAPressOnItSaysWhy) {
  Tap("PermissionButton");
  EXPECT_EQ(LastLine(), "请先初始化 SDK");
  ScrollToTheBottom();
  // Each refusal names the next step for that button: the load buttons ask for initialisation, the
  // show buttons for a load, even though the SDK is not initialised either.
  const std::pair<const char*, const char*> refusals[] = {{"BannerLoad", "请先初始化 SDK"},
                                                          {"FeedLoad", "请先初始化 SDK"},
                                                          {"BannerShow", "请先加载横幅广告"},
                                                          {"SplashShow", "请先加载开屏广告"},
                                                          {"BannerDestroy", "没有展示中的横幅广告"}};
  for (const auto& [name, why] : refusals) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Face(name), kGrey);
    // Grey is only a look here: the button still takes the press, and the demo answers with the
    // reason.
    Tap(name);
    EXPECT_EQ(LastLine(), why);
  }
  EXPECT_FALSE(Face("InitButton") == kGrey);
  Initialise();
  engine.RunSeconds(0.5);  // the tint's fade
  EXPECT_FALSE(Face("BannerLoad") == kGrey);
  // The roles have swapped: once initialised, the init button is the one with nothing left to do.
  EXPECT_EQ(Face("InitButton"), kGrey);
}

TEST_F(DemoTapTest, WhileABannerShowsThePageEndsAboveItsStripAndItsDestroyButtonTakesItAway) {
  Initialise();
  demo->LoadBannerAd();
  // Gives the load time to answer before the banner is shown.
  engine.Step();
  demo->ShowBannerAd();
  ScrollToTheBottom();
  const float strip = VelmoraDemoController::BANNER_STRIP_HEIGHT;  // canvas units are pixels at 1080 × 1920
  // Screen y grows upwards, so this is the page's bottom edge, raised by the height of the strip.
  EXPECT_FLOAT_EQ(ombrix::ScreenRectOf(Find("SafeArea/ScrollView"))->y, strip);
  EXPECT_GE(ombrix::ScreenRectOf(GameObject::Find("FeedLoad"))->y, strip) << "the last control is above the banner";

  // Read before the tap, so the check below can tell that the banner on show is the one destroyed.
  const std::string banner = velmora.fake->ShowCalls().back().handleId;
  Tap("BannerDestroy");
  EXPECT_EQ(LastLine(), "横幅广告已销毁");
  EXPECT_THAT(velmora.fake->DestroyedHandles(), ::testing::Contains(banner));
  // The strip's room is given back to the page as soon as the banner is gone.
  EXPECT_FLOAT_EQ(ombrix::ScreenRectOf(Find("SafeArea/ScrollView"))->y, 0);
  engine.RunSeconds(0.5);
  EXPECT_EQ(Face("BannerDestroy"), kGrey);
}

}  // namespace
}  // namespace dreamweave::demo
