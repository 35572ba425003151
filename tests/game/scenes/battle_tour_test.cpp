// The automation tour through the headless host, as QA runs it: from the prepared level-50 save the
// script fights, redeems the gift code, moves the volume, weaves and upgrades an ornament, and every
// step shows in the save file; every screenshot is written.
#include <gtest/gtest.h>

#include "game/data/save_data_json.h"
#include "game/scenes/game_scene.h"
#include "game_test_support.h"
#include "ombrix/host/host_session.h"

namespace dreamweave::testing {
namespace {

TEST(BattleTourTest, TheScriptPlaysEveryPanelFromThePreparedSave) {
  TempFolder folder;
  const fs::path scripts = fs::path(DREAMWEAVE_SOURCE_RESOURCES) / ".." / "scripts" / "automation";
  fs::create_directories(folder.path() / "data");
  fs::copy_file(scripts / "level50_save.json", folder.path() / "data" / "SaveData.json");
  RegisterGameScene();
  ombrix::HostOptions options;
  options.headless = true;
  options.scene = kGameSceneName;
  options.dataDir = (folder.path() / "data").string();
  options.script = (scripts / "battle_tour.txt").string();
  options.seed = 7;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());  // the script's screenshots land beside it
  const int status = ombrix::RunSession(options, nullptr, DREAMWEAVE_SOURCE_RESOURCES);
  fs::current_path(before);
  ASSERT_EQ(status, ombrix::kExitOk);

  std::string error;
  auto saved = ParseSaveData(ReadText(folder.path() / "data" / "SaveData.json"), &error);
  ASSERT_TRUE(saved) << error;
  const SaveData& r = saved->data;
  EXPECT_TRUE(r.hasUsedGiftCode);
  EXPECT_EQ(r.expAddPercent, 20);
  EXPECT_FLOAT_EQ(r.musicVolume, 0.7f);
  EXPECT_EQ(r.dreamWeaveCount, 1);
  EXPECT_EQ(r.lv, 1);
  EXPECT_EQ(r.enemyLevel, 1);
  EXPECT_EQ(r.dreamCoin, 9);  // 10 for level 50, one spent
  EXPECT_EQ(r.ornamentAtkLv, 1);
  for (const char* shot : {"battle_fight.png", "panel_gift_code.png", "panel_gift_code_redeemed.png", "panel_settings.png",
                           "panel_dream_weave.png", "panel_dream_weave_confirm.png", "panel_dream_ornament.png",
                           "battle_after_weave.png"}) {
    SCOPED_TRACE(shot);
    EXPECT_GT(fs::file_size(folder.path() / shot), 10'000u);
  }
}

}  // namespace
}  // namespace dreamweave::testing
