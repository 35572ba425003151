// The program's first scene through the headless host, as QA runs it: the script accepts the privacy
// terms by the button's name, the platform answers on the game clock, and the game scene starts (its
// save file appears). The log names neither the client id nor the token.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "game/scenes/game_scene.h"
#include "game/scenes/start_scene.h"
#include "game/settings/deployment_settings.h"
#include "game_test_support.h"
#include "gameplatform/simulated_service.h"
#include "ombrix/host/host_session.h"

namespace dreamweave::testing {
namespace {

TEST(StartSceneRunTest, TheScriptAcceptsConsentAndReachesTheGameScene) {
  TempFolder folder;
  gameplatform::SimulatedService::Reset();
  DeploymentSettings::Reload();
  RegisterStartScene();
  RegisterGameScene();
  WriteText(folder.path() / "run.txt",
            "wait 0.5\nscreenshot consent.png\nclick PrivacyAcceptButton\nwait 0.2\nscreenshot connecting.png\n"
            "wait 2\nscreenshot game.png\n");
  ombrix::HostOptions options;
  options.scene = kStartSceneName;  // the program's default first scene
  options.headless = true;
  options.dataDir = (folder.path() / "data").string();
  options.script = (folder.path() / "run.txt").string();
  options.seed = 3;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  const int status = ombrix::RunSession(options, nullptr, DREAMWEAVE_SOURCE_RESOURCES);
  fs::current_path(before);
  ASSERT_EQ(status, ombrix::kExitOk);

  const std::string log = ReadText(folder.path() / "data" / (ombrix::CurrentAppIdentity().name + ".log"));
  EXPECT_NE(log.find("✅ 合规校验完成，可以进入游戏，初始化广告SDK"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(folder.path() / "data" / "SaveData.json"));
  const std::string id = DeploymentSettings::GetString(kPlatformClientIdKey, "");
  const std::string token = DeploymentSettings::GetString(kPlatformClientTokenKey, "");
  ASSERT_FALSE(id.empty());
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(log.find(id), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
  for (const char* shot : {"consent.png", "connecting.png", "game.png"}) {
    SCOPED_TRACE(shot);
    EXPECT_GT(fs::file_size(folder.path() / shot), 10'000u);
  }
  gameplatform::SimulatedService::Reset();
}

// What a tester reads off the consent card without pixels: the two answers with their texts where a tap
// lands on them, the retry button hidden, and the title screen under the dimming layer.
TEST(StartSceneRunTest, DumpUiShowsTheConsentCardsButtonsWithTheirTextsAndRects) {
  TempFolder folder;
  gameplatform::SimulatedService::Reset();
  DeploymentSettings::Reload();
  RegisterStartScene();
  WriteText(folder.path() / "run.txt", "wait 0.5\ndump-ui ui.json\n");
  ombrix::HostOptions options;
  options.scene = kStartSceneName;
  options.headless = true;
  options.dataDir = (folder.path() / "data").string();
  options.script = (folder.path() / "run.txt").string();
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  const int status = ombrix::RunSession(options, nullptr, DREAMWEAVE_SOURCE_RESOURCES);
  fs::current_path(before);
  ASSERT_EQ(status, ombrix::kExitOk);

  const auto dump = nlohmann::json::parse(ReadText(folder.path() / "ui.json"));
  EXPECT_EQ(dump["scene"], kStartSceneName);
  std::map<std::string, nlohmann::json> byName;
  bool titleCovered = false;
  for (const auto& object : dump["objects"]) {
    byName[object["name"]] = object;
    const std::string path = object["path"];
    titleCovered |= path.find("PrivacyPopup") == std::string::npos && object["covered"] == true;
  }
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> rect;  // 1080 x 1920, the reference: the card centred 110 pixels below the middle
  };
  for (const Case& c : {Case{kPrivacyDenyButton, "不同意", {135, 1420, 380, 120}},
                        Case{kPrivacyAcceptButton, "同意", {565, 1420, 380, 120}}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(byName.count(c.name), 1u) << dump.dump(1);
    EXPECT_EQ(byName[c.name]["text"], c.text);
    EXPECT_EQ(byName[c.name]["rect"], nlohmann::json(c.rect));
    EXPECT_EQ(byName[c.name]["interactable"], true);
    EXPECT_EQ(byName[c.name]["covered"], false);
  }
  EXPECT_EQ(byName.count(kStartupRetryButton), 0u);
  EXPECT_TRUE(titleCovered);
  gameplatform::SimulatedService::Reset();
}

}  // namespace
}  // namespace dreamweave::testing
