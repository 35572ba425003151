// The demo in English: its labels and the panel's lines in the player's language while the engine's
// log keeps the Chinese wording, and a change of language while it runs re-rendering what it shows.
#include "demo_fixture.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/text.h"

namespace dreamweave::demo {
namespace {

using ombrix::GameObject;
using ombrix::StringTable;
using velmora::testing::VelmoraFakePlatformBridge;

// A missing object yields a text that holds its path, so a comparison fails with a readable
// message instead of a crash.
std::string TextOf(const char* path) {
  GameObject* object = GameObject::Find("VelmoraDemoCanvas")->FindChild(path);
  if (!object) return "<no " + std::string(path) + ">";
  return object->GetComponent<ombrix::Text>()->text();
}

// Shared by the tests for both languages, so the same object is read before and after a change.
constexpr const char* kRewardTitle = "SafeArea/ScrollView/Viewport/Content/RewardSection/RewardSectionTitle";
constexpr const char* kDestroyLabel =
    "SafeArea/ScrollView/Viewport/Content/BannerSection/BannerButtons/BannerDestroy/BannerDestroyLabel";
constexpr const char* kSlotLabel = "SafeArea/ScrollView/Viewport/Content/SplashSection/SplashSlot/SplashSlotLabel";

class DemoLanguageTest : public DemoTest {
 protected:
  // The chosen language outlives the fixture. Without the reset, a later test expecting Chinese
  // would start in English. The demo is taken down first.
  void TearDown() override {
    DemoTest::TearDown();
    StringTable::Reset();
  }
  // The panel's lines, the "ready" line first.
  std::vector<std::string> PanelLines() const {
    std::vector<std::string> lines;
    std::string text = demo->statusText->text();
    // Cuts at each newline, and the piece after the last one ends the loop: "a\nb" gives "a", then
    // "b". An empty text gives one empty line. When no newline is left, the length passed to
    // substr exceeds the rest, and substr stops at the end of the text.
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) return lines;
      start = end + 1;
    }
  }
};

// Built with English already chosen, as after a start with "--language en".
class DemoEnglishTest : public DemoLanguageTest {
 protected:
  // The language must be set before the base SetUp, so that the labels and the first log lines are
  // already made in English.
  void SetUp() override {
    ASSERT_TRUE(StringTable::SetLanguage("en"));
    DemoLanguageTest::SetUp();
  }
};

TEST_F(DemoEnglishTest, ThePanelShowsEnglishLinesWhileTheLogKeepsTheChinese) {
  EXPECT_EQ(TextOf(kRewardTitle), "Rewarded Video");
  EXPECT_EQ(TextOf(kDestroyLabel), "Destroy banner");
  EXPECT_EQ(TextOf("SafeArea/StatusOverlay/Header/TitleContainer/StatusTitle"), "Status log");
  EXPECT_EQ(demo->statusToggleLabel->text(), "Hide log");

  // The refusal must come before Initialise, since its place in the expected lists is third, after
  // the two lines from the start.
  demo->ShowRewardAd();  // nothing loaded yet: a line with no values
  Initialise();
  demo->rewardLoadButton->Press();
  engine.Step();
  const std::string slot = demo->AndroidRewardSlot;
  // The fake's events are addressed by handle, so the id of the loaded ad is needed to send them
  // to it.
  const std::string id = demo->rewardAd->HandleId();
  demo->ShowRewardAd();
  VelmoraFakePlatformBridge::SendEvent(id, "show");
  // The values come back in the reward line as verified, amount=10 and reward=金币. The reward's
  // name is data as well and stays untranslated in the English line.
  VelmoraFakePlatformBridge::SendRewardEvent(id, true, 10, "金币");
  VelmoraFakePlatformBridge::SendEvent(id, "close");
  engine.Step();
  // Not a number, so the load is refused, and the line repeats the input as it was typed.
  demo->interstitialSlotInput->set_text("12a");
  demo->LoadInterstitialAd();

  const std::vector<std::string> panel = PanelLines();
  // The "ready" line and eleven more. This is fatal on failure because the code below takes the
  // first element and a range starting at the second.
  ASSERT_EQ(panel.size(), 12u) << demo->statusText->text();
  EXPECT_EQ(panel[0], "Ready");
  // The "ready" line carries no time prefix, so it is checked alone and left out of the
  // comparison.
  const std::vector<std::string> shown(panel.begin() + 1, panel.end());
  const std::string t = kTime;
  EXPECT_EQ(shown, (std::vector<std::string>{
                       t + "Velmora Ad Demo started",
                       t + "SDK version: fake-1.0",
                       t + "Load a reward ad first",
                       t + "Initializing, Media=联盟正式-Android, MediaId=" + demo->DefaultMediaId() +
                           ", Channel=store2",  // the media's name is data, sent as it is
                       t + "Initialized: fake_bridge",
                       t + "Reward ad loaded (slot=" + slot + ")",
                       t + "Reward ad show called",
                       t + "Reward(" + slot + ") shown",
                       t + "Reward callback: verified, amount=10, reward=金币, Code=0, Message=",
                       t + "Reward(" + slot + ") closed",
                       t + "Bad interstitial slot ID: 12a",
                   }));
  // The same eleven events in the same order, now from the engine's log, which stays Chinese and
  // is compared without the time prefix.
  EXPECT_EQ(DemoLines(), (std::vector<std::string>{
                             "Velmora Ad Demo 已启动",
                             "SDK 版本: fake-1.0",
                             "请先加载激励广告",
                             "开始初始化，Media=联盟正式-Android, MediaId=" + demo->DefaultMediaId() +
                                 ", Channel=store2",
                             "初始化成功: fake_bridge",
                             "激励广告加载成功 (slot=" + slot + ")",
                             "激励广告展示已调用",
                             "激励(" + slot + ") 展示回调",
                             "激励发奖回调: 验证通过, 数量=10, 奖励=金币, Code=0, Message=",
                             "激励(" + slot + ") 关闭回调",
                             "插屏广告位 ID 格式错误: 12a",
                         }));
}

TEST_F(DemoEnglishTest, TheCollapseButtonCountsUnreadLinesInEnglish) {
  demo->ToggleStatusPanel();
  EXPECT_EQ(demo->statusToggleLabel->text(), "Show log");
  // A fixed text counts as unread just like a translated message; only the words around the number
  // depend on the language.
  demo->Log("line");
  demo->Log("line");
  EXPECT_EQ(demo->statusToggleLabel->text(), "Show log (+2)");
  demo->ToggleStatusPanel();
  EXPECT_EQ(demo->statusToggleLabel->text(), "Hide log");
}

TEST_F(DemoLanguageTest, AChangeOfLanguageWhileRunningRerendersThePanelAndTheLabels) {
  demo->LoadBannerAd();  // refused: not initialised
  demo->Log("固定文本");    // a fixed text stays as it was written
  // Collapsed between the two lines, so only the next one counts as unread and the button shows
  // (+1).
  demo->ToggleStatusPanel();
  // Logged as a key and not as finished text, which is what lets the panel write the line again in
  // another language.
  demo->Log(VelmoraDemoController::Message::Of("demo.status.permission_requested"));
  // Kept to show at the end that going to English and back restores the text exactly.
  const std::string chinese = demo->statusText->text();
  ASSERT_EQ(demo->statusToggleLabel->text(), "展开日志 (+1)");

  // No step follows: the change itself must update the panel, the labels and the button before
  // SetLanguage returns.
  ASSERT_TRUE(StringTable::SetLanguage("en"));
  const std::string t = kTime;
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"Ready", t + "Velmora Ad Demo started",
                                                    t + "SDK version: fake-1.0", t + "Initialize the SDK first",
                                                    t + "固定文本", t + "Permissions requested"}));
  // The unread count survives the change; writing old lines again must not count them as new.
  EXPECT_EQ(demo->statusToggleLabel->text(), "Show log (+1)");
  EXPECT_EQ(TextOf(kRewardTitle), "Rewarded Video");
  EXPECT_EQ(TextOf(kSlotLabel), "Slot ID");
  demo->ShowSplashAd();
  // LastLine reads the engine's log, so it gives the Chinese wording while the panel shows the
  // same event in English.
  EXPECT_EQ(LastLine(), "请先加载开屏广告");
  EXPECT_EQ(PanelLines().back(), t + "Load a splash first");
  EXPECT_EQ(demo->statusToggleLabel->text(), "Show log (+2)");

  ASSERT_TRUE(StringTable::SetLanguage("zh"));
  // The old text returns unchanged, and the line first shown in English now appears in Chinese,
  // because the panel is rendered from the messages and not from the text it showed.
  EXPECT_EQ(demo->statusText->text(), chinese + "\n" + t + "请先加载开屏广告");
  EXPECT_EQ(demo->statusToggleLabel->text(), "展开日志 (+2)");
  EXPECT_EQ(TextOf(kRewardTitle), "激励视频广告");
  EXPECT_EQ(TextOf(kSlotLabel), "广告位 ID");
}

TEST_F(DemoLanguageTest, AGoneDemoNoLongerFollowsTheLanguage) {
  ombrix::Destroy(demo->gameObject());
  // The step lets the destruction finish; the check that follows makes sure the object is gone
  // before the language changes.
  engine.Step();
  ASSERT_EQ(GameObject::Find("VelmoraDemo"), nullptr);
  EXPECT_TRUE(StringTable::SetLanguage("en"));  // would reach the destroyed controller if it still listened
}

}  // namespace
}  // namespace dreamweave::demo
