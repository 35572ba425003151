// The save's debugging controls: script commands checked before the run and run against the live save
// manager, their file:line errors, the same controls as the inspector's buttons, and the game scene
// after a DeleteSave.
#include "game/scenes/save_debug_controls.h"

#include <gmock/gmock.h>

#include "game_test_support.h"
#include "ombrix/core/input.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/ui/selectable.h"
#include "game/ui/ui_manager.h"
#include "scenes/game_scene_world.h"
#include "velmora/testing/velmora_test_support.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Run parses a script and plays it on the test's engine, so the commands have to be registered in
// SetUp, before a script that names them is parsed.
class SaveDebugControlsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterSaveDebugCommands();
    // The scene builds nothing, so no save manager exists until a test makes one; the last case of
    // MistakesFailWithTheFileAndLine depends on that.
    ombrix::SceneManager::Register("SaveDebugScene", [] {});
    engine->Start("SaveDebugScene");
  }
  // The script's error, or "" when it ran through.
  std::string Run(const std::string& text) {
    std::string error;
    auto script = ombrix::AutomationScript::Parse(text, "debug.txt", &error);
    // The && keeps a script that failed to parse from running, and both steps write to the same
    // string, so the caller gets whichever error came first.
    if (script && script->Run(*engine, clock, &error)) return "";
    return error;
  }
  velmora::testing::VelmoraTestScope velmora;
  ombrix::ManualWallClock clock;
};

TEST_F(SaveDebugControlsTest, ScriptCommandsRunTheSaveManagersControls) {
  MakeConfig();
  MakeSaveManager()->Save();
  // Drops the lines of the first save, so that log.front() below is the answer of the first
  // command.
  TakeLog();
  EXPECT_EQ(Run("debug has-save\ndebug save-info\ndebug delete-save\ndebug has-save\n"), "");
  auto log = TakeLog();
  EXPECT_EQ(log.front(), "HasSave: True");
  EXPECT_THAT(log, Contains("==== JSON存档DEBUG ===="));
  EXPECT_THAT(log, Contains("文件是否存在: True"));
  EXPECT_THAT(log, Contains("🗑️ 删除存档，路径：" + SavePath().string()));
  EXPECT_EQ(log.back(), "HasSave: False");
  EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SaveDebugControlsTest, MistakesFailWithTheFileAndLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"wait 1\ndebug\n", "debug.txt:2: debug needs one debugging control (accepted: delete-save, has-save, save-info)"},
      {"debug wipe-save\n", "debug.txt:1: debug needs one debugging control (accepted: delete-save, has-save, save-info)"},
      {"key F3\n", "debug.txt:1: key needs one key name (accepted: F2, Escape)"},
      // Checked when it runs: this scene has no save manager.
      {"wait 0.1\n\ndebug has-save\n", "debug.txt:3: has-save needs the game's save: open the Game scene first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), c.error);
  }
}

TEST_F(SaveDebugControlsTest, InspectorButtonsRunTheSameControls) {
  MakeConfig();
  MakeSaveManager()->Save();
  tools::AdInspector::Install(SaveDebugActions());
  auto press = [](const char* name) {
    ombrix::GameObject::Find(name)->GetComponent<ombrix::Button>()->Press();
    return ombrix::GameObject::Find("AdInspectorStatus")->GetComponent<ombrix::Text>()->text();
  };
  ASSERT_EQ(Run("key F2\n"), "");
  EXPECT_EQ(press("InspectorHasSaveButton"), "HasSave: True");
  EXPECT_THAT(press("InspectorSaveInfoButton"), HasSubstr(SavePath().string()));
  EXPECT_THAT(TakeLog(), Contains("文件完整路径: " + SavePath().string()));
  // Deleting asks first; another button in between takes the question back.
  EXPECT_THAT(press("InspectorDeleteSaveButton"), HasSubstr("press DeleteSave again to confirm"));
  EXPECT_EQ(press("InspectorHasSaveButton"), "HasSave: True");
  EXPECT_THAT(press("InspectorDeleteSaveButton"), HasSubstr("again to confirm"));
  EXPECT_TRUE(fs::exists(SavePath()));
  EXPECT_THAT(press("InspectorDeleteSaveButton"), HasSubstr("DeleteSave: file deleted"));
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_EQ(press("InspectorHasSaveButton"), "HasSave: False");
}

// After DeleteSave the game scene is a new game's: the top card and the bars at once, and the record
// the next hit writes, never the old game's health (or its buff's automatic attacks) in the new record.
using SaveDebugInTheGameTest = GameSceneWorld;

TEST_F(SaveDebugInTheGameTest, AfterDeleteSaveTheScreenAndTheNextRecordAreANewGames) {
  SaveData played = PlayedRecord(Now(), 13);
  played.lv = 12;
  played.exp = 77;
  played.maxHp = 30;
  played.healthValue = 17;
  played.dieCount = 4;
  played.prayBuffRemainTime = 500;
  BootGame(played);
  UIManager* ui = UIManager::instance;
  ASSERT_EQ(ui->playerLv->text(), "等级：12");
  ASSERT_EQ(ombrix::AutomationTargets::Debug("delete-save"), std::nullopt);
  const std::int64_t need = ConfigManager::Instance()->GetLevelUpExp(1);
  EXPECT_EQ(ui->playerLv->text(), "等级：1");
  EXPECT_EQ(ui->expText->text(), "经验 0 / " + UIManager::FormatNumberToScientific(static_cast<double>(need)));
  EXPECT_EQ(ui->playerHpText->text(), "10 / 10");
  EXPECT_EQ(ui->enemyTopLevel->text(), "阶段：1");
  Frames(30);  // an attack the buff started before the delete may still land: on the new game's health
  const std::int64_t before = record().healthValue;
  EXPECT_TRUE(before == 10 || before == 9) << before;
  Frames(60);  // no buff any more: no attack of its own
  EXPECT_EQ(record().healthValue, before);
  ombrix::Input::QueuePointerDown({540, 1100});  // the player's tap on the battle
  Frames(1);
  ombrix::Input::QueuePointerUp({540, 1100});
  Frames(20);
  const SaveData written = FileRecord();
  EXPECT_EQ(written.lv, 1);
  EXPECT_EQ(written.exp, 0);
  EXPECT_EQ(written.dieCount, 0);
  EXPECT_EQ(written.enemyLevel, 1);
  EXPECT_EQ(written.healthValue, before - 1);
  EXPECT_EQ(written.prayBuffRemainTime, 0);
  EXPECT_EQ(ui->playerHpText->text(), std::to_string(before - 1) + " / 10");
}

}  // namespace
}  // namespace dreamweave::testing
