// The game screen's battle and feature panels as built for the game, on the battle display: taps on the
// battle attack while taps on the feature row or a panel do not, each feature button opens its panel by
// name, and the panels' controls reach their logic (gift code, volume, weave, ornament upgrade), on the
// fixed 1/60 s step.
#include "game/scenes/battle_features.h"

#include <gmock/gmock.h>

#include "game/scenes/battle_sound_format.h"
#include "game/ui/panels/dream_ornament_panel.h"
#include "game/ui/panels/dream_weave_panel.h"
#include "game/ui/panels/gg_panel.h"
#include "game/ui/panels/setting_panel.h"
#include "game/ui/panels/toast_label.h"
#include "scenes/battle_screen_world.h"
#include "game/ui/battle_hud.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/input.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

using ombrix::GameObject;

class BattleFeaturesTest : public BattleScreenWorld {
 protected:
  // The scene as the game builds it, with the features' own player and enemy.
  // fileText, when given, is the save file instead of the record's.
  void BootScreen(SaveData r = NewRecord(100), const std::string& fileText = "") {
    savedRecord = r;
    stages[0].hp = 100;
    WriteTables();
    WriteText(SavePath(), fileText.empty() ? SerializeSaveData(SaveDataWrapper{r}) : fileText);
    BootGameScreen();
  }
  void Click(const std::string& name) {
    auto error = ombrix::AutomationTargets::Click(name);
    ASSERT_FALSE(error) << *error;
    Frames(1);
  }
  void Tap(ombrix::Vector2 p) {
    ombrix::Input::QueuePointerDown(p);
    Frames(1);
    ombrix::Input::QueuePointerUp(p);
    Frames(30);
  }
  bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }
};

TEST_F(BattleFeaturesTest, TapsOnTheBattleAttackAndTapsOnTheFeatureRowDoNot) {
  BootScreen();
  const std::int64_t full = record().enemyHp;
  Tap({540, 1100});  // the middle of the battle, screen pixels from the bottom
  EXPECT_EQ(record().enemyHp, full - 25);
  Tap({540, 120});  // the feature row
  EXPECT_EQ(record().enemyHp, full - 25);
}

TEST_F(BattleFeaturesTest, EachFeatureButtonOpensItsPanelAndItsCloseButtonClosesIt) {
  BootScreen();
  struct {
    const char* button;
    const char* panel;
    const char* close;
  } features[] = {{"DreamWeaveButton", "DreamWeavePanel", "DreamWeaveCloseButton"},
                  {"DreamOrnamentButton", "DreamOrnamentPanel", "DreamOrnamentCloseButton"},
                  {"GiftCodeButton", "GGPanel", "GGCloseButton"},
                  {"SettingButton", "SettingPanel", "SettingCloseButton"}};
  for (const auto& f : features) {
    SCOPED_TRACE(f.button);
    EXPECT_FALSE(Shown(f.panel));
    Click(f.button);
    EXPECT_TRUE(Shown(f.panel));
    const std::int64_t before = record().enemyHp;
    Tap({540, 1100});  // the dimming layer takes it
    EXPECT_EQ(record().enemyHp, before);
    Click(f.close);
    EXPECT_FALSE(Shown(f.panel));
  }
}

TEST_F(BattleFeaturesTest, ThePanelsControlsReachTheirLogic) {
  SaveData r = NewRecord(100);
  r.lv = 50;
  r.dreamCoin = 0;
  r.musicVolume = 1;
  BootScreen(r);

  Click("GiftCodeButton");
  ASSERT_FALSE(ombrix::AutomationTargets::Type("GiftCodeInput", " quillmoss7 "));
  Click("GiftCodeSubmitButton");
  EXPECT_EQ(record().expAddPercent, 20);
  EXPECT_TRUE(Shown("GiftCodeRedeemed"));
  EXPECT_FALSE(Shown("GiftCodeSubmitButton"));
  // The answer stays in the panel, under the field, not on the toast at the bottom.
  EXPECT_FALSE(Shown("ToastFace"));
  EXPECT_EQ(GameObject::Find("GiftCodeReason")->GetComponent<ombrix::Text>()->text(), "口令正确！获得杀怪经验+20%加成！");
  Click("GGCloseButton");

  Click("SettingButton");
  Click("VolumeDownButton");
  Click("VolumeDownButton");
  EXPECT_FLOAT_EQ(record().musicVolume, 0.8f);
  EXPECT_EQ(sound->audioBGM->mixVolume(), 102);
  EXPECT_EQ(GameObject::Find("VolumeValue")->GetComponent<ombrix::Text>()->text(), "80%");
  Click("EffectsDownButton");
  EXPECT_EQ(sound->audioBoom->mixVolume(), 115);
  Click("MuteButton");
  EXPECT_EQ(sound->audioBGM->mixVolume(), 0);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 0);
  EXPECT_EQ(GameObject::Find("MuteButton")->GetComponentInChildren<ombrix::Text>()->text(), "已静音");
  Click("MuteButton");
  Click("SettingCloseButton");
  EXPECT_FLOAT_EQ(FileRecord().musicVolume, 0.8f);

  Click("DreamWeaveButton");
  Click("DreamWeaveStartButton");
  Click("DreamWeaveConfirmButton");
  EXPECT_EQ(record().lv, 1);
  EXPECT_EQ(record().dreamCoin, 10);
  EXPECT_FALSE(Shown("DreamWeavePanel"));

  Click("DreamOrnamentButton");
  EXPECT_EQ(features.dreamOrnamentPanel->txtDreamCoin->text(), "梦币：10");
  Click("AtkUpgradeButton");
  EXPECT_EQ(record().ornamentAtkLv, 1);
  EXPECT_EQ(features.dreamOrnamentPanel->txtTip->text(), "强化成功！");
  EXPECT_EQ(features.dreamOrnamentPanel->txtAtkLv->text(), "等级：1");
}

TEST_F(BattleFeaturesTest, BelowLevelFiftyTheWeaveIsRefusedBeforeTheConfirmation) {
  BootScreen();
  Click("DreamWeaveButton");
  Click("DreamWeaveStartButton");  // grey: it only says why
  EXPECT_FALSE(Shown("DreamWeaveConfirmPopup"));
  // Even with the popup opened the logic's own way, its confirm button refuses.
  features.dreamWeavePanel->OnClickDreamWeaveBtn();
  Frames(1);
  EXPECT_FALSE(features.dreamWeavePanel->btn->interactable());
  Click("DreamWeaveConfirmButton");
  EXPECT_EQ(record().dreamWeaveCount, 0);
}

// A save that could not be read, or only in part, is never replaced without a word on screen.
TEST_F(BattleFeaturesTest, TheScreenSaysWhenTheSaveCouldNotBeReadWhole) {
  struct Case {
    const char* name;
    std::string file;
    const char* notice;
  } cases[] = {
      {"unreadable", "{\"data\":", "存档无法读取，已开始新游戏（原文件已保留）"},
      {"damaged key", R"({"data":{"lw":30,"saveVersion":1}})", "部分进度无法读取，已用初始值（原档已保留）"},
      {"whole", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    BootScreen(NewRecord(100), c.file);
    auto shown = ToastLabel::Current()->messages();
    if (c.notice) EXPECT_THAT(shown, ::testing::ElementsAre(c.notice));
    else EXPECT_TRUE(shown.empty());
  }
}

// The program mixes at the sounds' own format: a clip recorded finer would be cut down unheard.
TEST_F(BattleFeaturesTest, TheProgramMixesAtTheFormatOfEveryBattleSound) {
  for (const char* name : {"bgm", "hit"}) {
    SCOPED_TRACE(name);
    auto clip = SourceClip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), kBattleSoundFormat.frequency);
    EXPECT_EQ(clip->channels(), kBattleSoundFormat.channels);
  }
}

}  // namespace
}  // namespace dreamweave::testing
