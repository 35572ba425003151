// The battle screen and its panels in the player's language, in the game scene as it ships: a change of
// language rewrites every text at once (the HUD's values, the feature row, an open panel's values and
// its last answer) and a change back gives the Chinese texts byte for byte; counted texts take their
// English plural forms; log lines keep their Chinese wording in English.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "game/managers/config_manager.h"
#include "game/managers/game_manager.h"
#include "game/ui/panels/toast_label.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/input.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/text.h"
#include "scenes/game_scene_world.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ombrix::StringTable;

class BattleLanguageTest : public GameSceneWorld {
 protected:
  void TearDown() override {
    GameSceneWorld::TearDown();
    StringTable::Reset();
  }
  // A game at level 60 on stage 12345 with coins, ornaments past the safe level and a pray buff running.
  void BootRichGame() {
    SaveData r = PlayedRecord(Now(), 12345);
    r.lv = 60;
    r.exp = 1500;
    r.dreamCoin = 12345;
    r.ornamentAtkLv = 20;
    r.prayBuffRemainTime = 65;
    BootGame(r);
  }
  std::string TextOf(const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    auto* text = object ? object->GetComponentInChildren<ombrix::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  std::map<std::string, std::string> Texts(const std::vector<std::string>& names) {
    std::map<std::string, std::string> texts;
    for (const auto& name : names) texts[name] = TextOf(name);
    return texts;
  }
  void Switch(const char* language) { ASSERT_TRUE(StringTable::SetLanguage(language)); }
};

TEST_F(BattleLanguageTest, TheBattleScreenChangesLanguageAtOnceAndBackByteForByte) {
  BootRichGame();
  Frames(1);  // the automatic-attack label has its seconds
  const std::vector<std::string> names = {"EnemyTopLevel",    "PlayerLv",         "ExpBarText",
                                          "AutoTimeText",     "RuleHint",         "DreamWeaveButton",
                                          "DreamOrnamentButton", "GiftCodeButton", "SettingButton"};
  const auto chinese = Texts(names);
  EXPECT_EQ(chinese.at("EnemyTopLevel"), "阶段：12345");
  EXPECT_EQ(chinese.at("AutoTimeText"), "自动攻击时间：65秒");

  const std::string need =
      UIManager::FormatNumberToScientific(static_cast<double>(ConfigManager::Instance()->GetLevelUpExp(60)));
  Switch("en");  // no frame in between: the texts are rewritten by the change itself
  const std::map<std::string, std::string> english = {{"EnemyTopLevel", "Stage 12,345"},
                                                      {"PlayerLv", "Lv. 60"},
                                                      {"ExpBarText", "EXP 1.50K / " + need},
                                                      {"AutoTimeText", "Auto attack: 65s"},
                                                      {"RuleHint", "Each hit costs 1 HP. Each death: ATK +1, Max HP +1"},
                                                      {"DreamWeaveButton", "Weave"},
                                                      {"DreamOrnamentButton", "Charms"},
                                                      {"GiftCodeButton", "Gift\nCode"},
                                                      {"SettingButton", "Settings"}};
  EXPECT_EQ(Texts(names), english);

  Switch("zh");
  EXPECT_EQ(Texts(names), chinese);
}

// The feature row reads at one size in each language: the largest at which every caption fits.
TEST_F(BattleLanguageTest, TheFeatureRowsCaptionsShareOneSizeInEachLanguage) {
  BootRichGame();
  auto sizes = [this] {
    std::set<int> drawn;
    for (const char* name : {"DreamWeaveButton", "DreamOrnamentButton", "PrayButton", "GiftCodeButton", "SettingButton"}) {
      auto* caption = ombrix::GameObject::Find(name)->GetComponentInChildren<ombrix::Text>();
      drawn.insert(caption->ResolvedFontSize());
      EXPECT_FALSE(caption->Overflows()) << name;
    }
    return drawn;
  };
  EXPECT_EQ(sizes(), std::set<int>{52});  // every Chinese caption fits at its full size
  Switch("en");
  Frames(1);
  const std::set<int> english = sizes();
  ASSERT_EQ(english.size(), 1u);
  EXPECT_LT(*english.begin(), 52);  // "Settings" is wider than the button at 52
  Switch("zh");
  Frames(1);
  EXPECT_EQ(sizes(), std::set<int>{52});
}

TEST_F(BattleLanguageTest, AnOpenPanelsValuesAndLastAnswerFollowTheLanguage) {
  BootRichGame();
  struct Case {
    const char* open;
    std::vector<const char*> presses;
    const char* close;
    std::map<std::string, std::string> english;
  } cases[] = {
      {"DreamWeaveButton",
       {"DreamWeaveStartButton"},
       "DreamWeaveCloseButton",
       {{"DreamWeaveLevel", "Current level: Lv. 60"}, {"DreamWeaveReward", "Use Lv. 60, get 48 Dream Coins"}}},
      {"DreamOrnamentButton",
       {},
       "DreamOrnamentCloseButton",
       {{"DreamCoinText", "Dream Coins: 12,345"},
        {"AtkLvText", "Lv. 20"},
        {"AtkRisk", "70% success, fail: -5~10 Lv."},
        {"CritRisk", "No risk below Lv. 20"}}},
      {"GiftCodeButton", {"GiftCodeSubmitButton"}, "GGCloseButton", {{"GiftCodeReason", "Please enter the code"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    Click(c.open);
    for (const char* press : c.presses) Click(press);
    std::vector<std::string> names;
    for (const auto& [name, text] : c.english) names.push_back(name);
    const auto chinese = Texts(names);
    Switch("en");
    EXPECT_EQ(Texts(names), c.english);
    Switch("zh");
    EXPECT_EQ(Texts(names), chinese);
    if (Shown("DreamWeaveConfirmPopup")) Click("DreamWeaveCancelButton");
    Click(c.close);
  }
}

TEST_F(BattleLanguageTest, CountedMessagesTakeTheirEnglishFormsAndTheLogKeepsItsChinese) {
  Switch("en");
  struct {
    std::int32_t level, count;
    const char* message;
  } levelUps[] = {{12, 1, "Level up! Lv. 12"}, {14, 2, "Level up! Lv. 14 (+2 levels)"}};
  for (const auto& c : levelUps) EXPECT_EQ(GameManager::LevelUpMessage(c.level, c.count), c.message);

  SaveData r = PlayedRecord(Now());
  r.exp = 45;  // the kill is worth two levels
  r.enemyHp = 25;
  BootGame(r);
  TakeLog();
  ombrix::Input::QueuePointerDown({540, 1100});
  Frames(1);
  ombrix::Input::QueuePointerUp({540, 1100});
  Frames(20);
  EXPECT_THAT(ToastLabel::Current()->messages(), Contains("Level up! Lv. 3 (+2 levels)"));
  EXPECT_THAT(TakeLog(), Contains(HasSubstr("升级了！当前等级：3，一共升了2级")));

  Click("GiftCodeButton");
  Click("GiftCodeSubmitButton");
  EXPECT_EQ(TextOf("GiftCodeReason"), "Please enter the code");
  EXPECT_THAT(TakeLog(), Contains(HasSubstr("口令提示：请输入口令")));
}

}  // namespace
}  // namespace dreamweave::testing
