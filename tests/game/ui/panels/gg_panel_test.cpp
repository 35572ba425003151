// The gift code: accepted trimmed and in any case once, refusals and their messages, and the code taken
// from the deployment settings without ever being logged.
#include "game/ui/panels/gg_panel.h"

#include "battle/battle_world.h"
#include "game/format/text_format.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

using ombrix::GameObject;

class GiftCodeTest : public BattleWorld {
 protected:
  // Wires the panel's fields by hand; opening comes last because it shows the button or the
  // redeemed mark and clears the reason line.
  void BootGift() {
    Boot();
    auto* screen = GameObject::Create("GGPanel", nullptr, false);
    panel = screen->AddComponent<GGPanel>();
    panel->inputField = GameObject::Create("Input", screen)->AddComponent<ombrix::InputField>();
    panel->btn = GameObject::Create("Submit", screen);
    panel->hasObj = GameObject::Create("Redeemed", screen);
    panel->txtReason = GameObject::Create("Reason", screen)->AddComponent<ombrix::Text>();
    panel->Open_OnClick();
  }
  // Calls the submit handler directly, so it also works after the button has been hidden.
  void Submit(const std::string& text) {
    panel->inputField->set_text(text);
    panel->OnSubmitClick();
  }
  GGPanel* panel = nullptr;
  // The reason line in the panel, under the field.
  std::string Reason() const { return panel->txtReason->text(); }
};

TEST_F(GiftCodeTest, TheCodeInLowerCaseWithSpacesIsAcceptedOnce) {
  BootGift();
  EXPECT_TRUE(panel->btn->activeSelf());
  EXPECT_FALSE(panel->hasObj->activeSelf());
  Submit("  quillmoss7 \t");
  EXPECT_TRUE(record().hasUsedGiftCode);
  // Read back from the save file: redeeming writes it at once, without the panel being closed.
  EXPECT_EQ(FileRecord().expAddPercent, 20);
  EXPECT_TRUE(sink->Contains("口令提示：🎉口令正确！获得杀怪经验+20%加成！"));
  EXPECT_FALSE(panel->btn->activeSelf());
  EXPECT_TRUE(panel->hasObj->activeSelf());
  EXPECT_EQ(panel->inputField->text(), "");
  // The check for an earlier redemption comes before the comparison, so even a wrong code gets the
  // "already claimed" answer.
  for (const char* again : {"QUILLMOSS7", "WRONG"}) {
    Submit(again);
    EXPECT_EQ(Reason(), "该彩蛋口令已经领取过！");
    EXPECT_EQ(panel->inputField->text(), "");
  }
  for (const auto& line : sink->Messages()) EXPECT_EQ(line.find("QUILLMOSS7"), std::string::npos) << line;
}

TEST_F(GiftCodeTest, FullWidthAndNoBreakSpacesAroundTheCodeAreTrimmed) {
  BootGift();
  // Both kinds of space take several bytes in UTF-8, so trimming byte by byte with isspace would
  // not be enough.
  Submit("\u3000\u00A0quillmoss7\u3000");  // as a Chinese input method types it
  EXPECT_TRUE(record().hasUsedGiftCode);
  EXPECT_EQ(Reason(), "口令正确！获得杀怪经验+20%加成！");  // the face draws no emoji
}

TEST_F(GiftCodeTest, BlankAndWrongCodesAreRefused) {
  BootGift();
  Submit("   ");
  EXPECT_EQ(Reason(), "请输入口令");
  // A blank entry stays in the field, whereas a wrong code is cleared from it.
  EXPECT_EQ(panel->inputField->text(), "   ");
  Submit("QUILLMOSS8");
  EXPECT_EQ(Reason(), "口令错误，请重新输入");
  EXPECT_EQ(panel->inputField->text(), "");
  panel->Close_OnClick();
  panel->Open_OnClick();
  EXPECT_EQ(Reason(), "");  // a reopened panel holds no stale answer
  EXPECT_FALSE(record().hasUsedGiftCode);
  EXPECT_EQ(record().expAddPercent, 0);
  // With no field assigned, the handler must log the error and return without reading any text.
  panel->inputField = nullptr;
  panel->OnSubmitClick();
  EXPECT_TRUE(sink->Contains("inputField 没有赋值！"));
}

TEST_F(GiftCodeTest, TheCodeComesFromTheDeploymentSettings) {
  BootGift();
  fs::create_directories(resources->path() / "Settings");
  WriteText(resources->path() / "Settings" / "Deployment.json", R"({"giftCode":"ABCDE12345"})");
  DeploymentSettings::Reload();
  // The configured code replaces the built-in one rather than adding to it, so the built-in code
  // is now wrong.
  Submit("QUILLMOSS7");
  EXPECT_FALSE(record().hasUsedGiftCode);
  Submit("abcde12345");
  EXPECT_TRUE(record().hasUsedGiftCode);
  // A configured value the panel does not accept falls back to the built-in code, and the rejected
  // value must not reach the log either.
  WriteText(resources->path() / "Settings" / "Deployment.json", R"({"giftCode":"short"})");
  DeploymentSettings::Reload();
  EXPECT_EQ(panel->RightCode(), "QUILLMOSS7");
  EXPECT_FALSE(sink->Contains("short"));
}

}  // namespace
}  // namespace dreamweave::testing
