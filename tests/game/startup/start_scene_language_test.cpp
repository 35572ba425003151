// The start scene in English, chosen before it is built: its labels from the English table, the
// agreements from their English files (the same sections as the Chinese ones), scrolling inside their
// card where they are longer than it, and the status line in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>

#include "game/scenes/start_scene.h"
#include "game/settings/deployment_settings.h"
#include "game_test_support.h"
#include "gameplatform/simulated_service.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

using gameplatform::SimulatedService;

class StartSceneEnglishTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SimulatedService::Reset();
    DeploymentSettings::Reload();
    ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
    RegisterStartScene();
    ASSERT_TRUE(engine->Start(kStartSceneName));
    engine->RunFrames(1);
  }
  void TearDown() override {
    SimulatedService::Reset();
    GameTest::TearDown();
    ombrix::StringTable::Reset();
    DeploymentSettings::Reload();
  }
  static std::string TextOf(const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    auto* label = object ? object->GetComponent<ombrix::Text>() : nullptr;
    return label ? label->text() : "<none>";
  }
  static bool Click(const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    return object && object->GetComponent<ombrix::Button>()->Press();
  }
};

TEST_F(StartSceneEnglishTest, TheCardAndTheTitleReadInEnglish) {
  struct {
    std::string name;
    const char* text;
  } cases[] = {
      {"GameTitle", "Dreamweave Chronicles"},
      {"PrivacyTitle", "Terms & Privacy Policy"},
      {std::string(kPrivacyAcceptButton) + "Label", "Accept"},
      {std::string(kPrivacyDenyButton) + "Label", "Decline"},
      {std::string(kUserAgreementLink) + "Label", "User Agreement"},
      {std::string(kPrivacyPolicyLink) + "Label", "Privacy Policy"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.name), c.text) << c.name;
  // The welcome names the game by its English name.
  EXPECT_EQ(TextOf("PrivacyBody").rfind("Welcome to Dreamweave Chronicles!\n", 0), 0u) << TextOf("PrivacyBody");
  EXPECT_EQ(TextOf("HealthNotice").rfind("Healthy Gaming Advice\n", 0), 0u);
  ASSERT_TRUE(Click(kPrivacyAcceptButton));
  EXPECT_EQ(TextOf("StartupStatus"), "Connecting to the game platform…");
}

// Each agreement opens on its English file, in a view that scrolls: the text is as tall as its lines,
// and a text longer than the view scrolls so that its end can be read.
TEST_F(StartSceneEnglishTest, EachAgreementShowsItsEnglishFileAndScrollsToItsEnd) {
  struct {
    const char* link;
    std::string panel;
    const char* file;
  } cases[] = {{kUserAgreementLink, "UserAgreementPanel", "Legal/en/UserAgreement.txt"},
               {kPrivacyPolicyLink, "PrivacyPolicyPanel", "Legal/en/PrivacyPolicy.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    ASSERT_TRUE(Click(c.link));
    engine->RunFrames(1);
    const auto file = ombrix::Resources::LoadText(c.file);
    ASSERT_TRUE(file && !file->empty());
    EXPECT_EQ(TextOf(c.panel + "Text"), *file);
    EXPECT_EQ(TextOf(c.panel + "Title"), c.panel == "UserAgreementPanel" ? "User Agreement" : "Privacy Policy");

    auto* text = ombrix::GameObject::Find(c.panel + "Text")->GetComponent<ombrix::Text>();
    auto* content = text->gameObject()->GetComponent<ombrix::RectTransform>();
    auto* scroll = ombrix::GameObject::Find(c.panel + "View")->GetComponent<ombrix::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->content(), content);
    EXPECT_NEAR(content->rect().height, text->preferredHeight(), 0.5f);
    // At the end the text's bottom is the view's, its top above the view's top.
    const ombrix::Rect view = scroll->viewport()->worldRect();
    scroll->set_verticalNormalizedPosition(0);
    engine->RunFrames(1);
    if (content->worldRect().height > view.height) {
      EXPECT_NEAR(content->worldRect().y, view.y, 1.0f);
    }
    ASSERT_TRUE(Click(c.panel + "CloseButton"));
  }
}

// The English agreements are the Chinese ones translated: the same numbered sections in the same order,
// and as many paragraphs.
TEST(AgreementFilesTest, EachEnglishAgreementHasTheChineseSections) {
  const char* chineseNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (const char* name : {"UserAgreement", "PrivacyPolicy"}) {
    SCOPED_TRACE(name);
    const auto zh = ombrix::ReadFileText(fs::path(DREAMWEAVE_SOURCE_RESOURCES) / "Legal" / (std::string(name) + ".txt"));
    const auto en = ombrix::ReadFileText(fs::path(DREAMWEAVE_SOURCE_RESOURCES) / "Legal" / "en" / (std::string(name) + ".txt"));
    ASSERT_TRUE(zh && en);
    int zhSections = 0;
    while (zhSections < 9 && zh->find(std::string("\n") + chineseNumbers[zhSections] + "、") != std::string::npos)
      ++zhSections;
    int enSections = 0;
    while (en->find("\n" + std::to_string(enSections + 1) + ". ") != std::string::npos) ++enSections;
    EXPECT_GT(zhSections, 0);
    EXPECT_EQ(enSections, zhSections);
    auto paragraphs = [](const std::string& text) {
      const std::regex blank("\n\n");
      return std::distance(std::sregex_iterator(text.begin(), text.end(), blank), std::sregex_iterator());
    };
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(paragraphs(*en), paragraphs(*zh));
    EXPECT_EQ(lines(*en), lines(*zh));
  }
}

}  // namespace
}  // namespace dreamweave::testing
