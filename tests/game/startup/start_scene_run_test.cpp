// The program's first scene through the headless host, as QA runs it: the script accepts the privacy
// terms by the button's name, the platform answers on the game clock, and the game scene starts (its
// save file appears). The log names neither the client id nor the token.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dreamweave::testing
