// "dump-ui": a button hidden under a panel, its label, a grey button, hidden objects and a text too long
// for its rect, dumped on a screen half the reference's size, so the rects must come out in screen pixels
// from the top-left.
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include "ombrix/core/automation_targets.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_dump.h"
#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

class UiDumpTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Screen::SetSize(540, 960);  // the canvas keeps its 1080 x 1920 units at half scale
    auto* under = ImageBox("Under", {100, 200, 300, 100});
    under->gameObject()->AddComponent<Button>();
    Box("UnderLabel", {0, 0, 300, 100}, under->gameObject())->gameObject()->AddComponent<Text>()->set_text("开始");
    ImageBox("Panel", {0, 0, 600, 600});  // drawn after the button, over it
    auto* grey = ImageBox("Grey", {600, 1600, 200, 100});
    grey->gameObject()->AddComponent<Button>()->set_interactable(false);
    ImageBox("Hidden", {700, 700, 100, 100})->gameObject()->SetActive(false);
    Box("Empty", {800, 800, 100, 100});  // shows nothing and takes nothing
    // Size 40 letters are 20 units wide: "Start" fits 100 across, "Start the game" does not.
    for (auto [name, text, x] : {std::tuple{"Fits", "Start", 0.f}, std::tuple{"Spills", "Start the game", 200.f}}) {
      auto* label = Box(name, {x, 1800, 100, 50})->gameObject()->AddComponent<Text>();
      label->set_text(text);
      label->set_fontSize(40);
      label->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    }
  }

  const nlohmann::json* Find(const nlohmann::json& dump, const std::string& name) {
    for (const auto& object : dump["objects"])
      if (object["name"] == name) return &object;
    return nullptr;
  }
};

TEST_F(UiDumpTest, ListsWhatIsShownWithScreenRectsTextsAndWhatATapWouldHit) {
  const nlohmann::json dump = DumpUi();
  ASSERT_TRUE(dump["scene"].is_string());
  struct Case {
    const char* name;
    const char* path;
    const char* text;
    std::vector<int> rect;
    bool interactable, covered;
    std::optional<bool> overflows;  // none: not a text
  };
  const Case cases[] = {
      {"Under", "Canvas/Under", "开始", {50, 810, 150, 50}, true, true, {}},  // the panel takes a tap at its centre
      {"UnderLabel", "Canvas/Under/UnderLabel", "开始", {50, 810, 150, 50}, false, true, false},
      {"Panel", "Canvas/Panel", "", {0, 660, 300, 300}, false, false, {}},
      {"Grey", "Canvas/Grey", "", {300, 110, 100, 50}, false, false, {}},
      {"Fits", "Canvas/Fits", "Start", {0, 35, 50, 25}, false, false, false},
      {"Spills", "Canvas/Spills", "Start the game", {100, 35, 50, 25}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nlohmann::json* object = Find(dump, c.name);
    ASSERT_NE(object, nullptr) << dump.dump(1);
    EXPECT_EQ((*object)["path"], c.path);
    EXPECT_EQ((*object)["text"], c.text);
    EXPECT_EQ((*object)["rect"], nlohmann::json(c.rect));
    EXPECT_EQ((*object)["interactable"], c.interactable);
    EXPECT_EQ((*object)["covered"], c.covered);
    if (c.overflows) {
      EXPECT_EQ((*object)["overflows"], *c.overflows);
    } else {
      EXPECT_FALSE(object->contains("overflows"));
    }
  }
  EXPECT_EQ(Find(dump, "Hidden"), nullptr);
  EXPECT_EQ(Find(dump, "Empty"), nullptr);
}

TEST_F(UiDumpTest, ALabelOnItsOwnUncoveredButtonIsNotCovered) {
  GameObject::Find("Panel")->SetActive(false);
  const nlohmann::json dump = DumpUi();
  EXPECT_EQ((*Find(dump, "Under"))["covered"], false);
  EXPECT_EQ((*Find(dump, "UnderLabel"))["covered"], false);
}

TEST_F(UiDumpTest, TheScriptHookWritesTheFileWholeOrFailsLeavingNothing) {
  InstallUiAutomation();
  const auto folder = std::filesystem::temp_directory_path() / "ui_dump_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "ui.json").string();
  ASSERT_EQ(AutomationTargets::DumpUi(path), std::nullopt);
  std::ifstream in(path);
  EXPECT_EQ(nlohmann::json::parse(in), DumpUi());
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  const std::string missing = (folder / "no" / "ui.json").string();
  const auto error = AutomationTargets::DumpUi(missing);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("cannot write '" + missing + "'", 0), 0u) << *error;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ombrix::testing
