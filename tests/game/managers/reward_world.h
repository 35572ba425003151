// A small game scene for the rewarded-advert features: the shipped tables, deployment settings of the
// test's own, the managers the start-up initialises (tables, save, adverts, offline reward), an offline
// popup object and the pray panel, on the fixed 1/60 s step with a manual wall clock and the fake native
// advertising side. GameManager runs the start-up.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/save_data_json.h"
#include "game/format/text_format.h"
#include "game/managers/ad_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/off_line_manager.h"
#include "game/settings/deployment_settings.h"
#include "game/ui/panels/qiyuan_panel.h"
#include "game_test_support.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/text.h"
#include "velmora/testing/velmora_test_support.h"
#include "velmora/velmora.h"

namespace dreamweave::testing {

inline constexpr const char* kMediaKey = "K3yOfTheTestAccount0000000000000000000000000000000000000000000042";
inline constexpr std::int64_t kSlots[] = {2000101, 2000102, 2000103};

// The test deployment: the shipped file's form, with values of the test's own.
inline std::string TestDeployment() {
  return std::string(R"({"giftCode":"QUILLMOSS7","androidMediaId":"1000421","androidMediaName":"织梦测试",)") +
         R"("androidMediaKey":")" + kMediaKey + R"(","androidRewardSlot1":"2000101","androidRewardSlot2":"2000102",)" +
         R"("androidRewardSlot3":"2000103","platformClientId":"Client0Id0Of0Tests"})";
}

// 2026-12-22 08:00:00 UTC; local time is UTC+8.
inline ombrix::UtcTime Noon() { return ombrix::UtcTime{} + std::chrono::seconds(1797926400); }
inline constexpr std::int32_t kToday = 20261222;

class RewardWorld : public GameTest {
 protected:
  std::shared_ptr<ombrix::ManualWallClock> clock =
      std::make_shared<ombrix::ManualWallClock>(Noon(), std::chrono::hours(8));
  std::optional<SaveData> savedRecord;  // written as the save file before the start-up when set
  std::string deployment = TestDeployment();
  bool withPopup = true;

  GameManager* game = nullptr;
  SaveManager* save = nullptr;
  AdManager* ads = nullptr;
  OffLineManager* offline = nullptr;
  QiyuanPanel* pray = nullptr;
  ombrix::GameObject* popup = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    ombrix::WallClock::Set(clock);
    ombrix::Application::SetDeviceUniqueIdentifier("");
  }
  void TearDown() override {
    velmora::testing::ResetVelmoraForTesting();  // while the engine still exists
    GameTest::TearDown();
    ombrix::WallClock::Reset();
    DeploymentSettings::Reload();
  }

  void WriteResources() {
    resources = std::make_unique<TempFolder>();
    fs::create_directories(resources->path() / "ConfigJson");
    fs::create_directories(resources->path() / "Settings");
    for (const char* table : {"StageHP.json", "PlayerLevelExp.json"})
      fs::copy_file(fs::path(DREAMWEAVE_SOURCE_RESOURCES) / "ConfigJson" / table, resources->path() / "ConfigJson" / table);
    WriteText(resources->path() / "Settings" / "Deployment.json", deployment);
    CopyStringTables(resources->path());
    ombrix::Resources::SetRoot(resources->path());
    DeploymentSettings::Reload();
  }

  // Builds the scene and runs the start-up, in a started engine (whose start-up hooks give the
  // advertising layer its main thread).
  void Boot() {
    WriteResources();
    ombrix::SceneManager::Register("RewardWorld", [] {});
    EXPECT_TRUE(engine->Start("RewardWorld"));
    if (savedRecord) WriteText(SavePath(), SerializeSaveData(SaveDataWrapper{*savedRecord}));
    using ombrix::GameObject;
    auto* config = GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    offline = GameObject::Create("OffLineManager")->AddComponent<OffLineManager>();
    if (withPopup) {
      popup = GameObject::Create("OffLinePanel", nullptr, false);
      offline->offlinePanel = popup;
    }
    auto* panelObject = GameObject::Create("QiyuanPanel", nullptr, false);
    pray = panelObject->AddComponent<QiyuanPanel>();
    pray->txtRemainCount = GameObject::Create("Remain", panelObject)->AddComponent<ombrix::Text>();
    pray->txtBuffTime = GameObject::Create("Buff", panelObject)->AddComponent<ombrix::Text>();

    auto* root = GameObject::Create("GameManager", nullptr, false);
    game = root->AddComponent<GameManager>();
    game->ConfigManager = config;
    game->SaveManager = save;
    game->AdManager = ads;
    game->OffLineManager = offline;
    root->SetActive(true);
  }

  // A new start of the app: a new engine, the advertising layer back to its process-start state.
  void RestartApp() {
    velmora::testing::ResetVelmoraForTesting();
    Restart();
  }

  SaveData& record() { return save->saveData(); }
  void Frames(std::int64_t n) { engine->RunFrames(n); }
  // The record as the file holds it once the newest state was written.
  SaveData FileRecord() {
    if (auto* owner = SaveManager::Inst()) owner->Flush();
    std::string error;
    auto parsed = ParseSaveData(ReadText(SavePath()), &error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? parsed->data : SaveData{};
  }
  std::int64_t Now() const { return ombrix::WallClock::UnixSeconds(); }
  // The handle id of the advert a kind holds ("" when it holds none).
  std::string HeldId(std::int32_t type) const {
    auto ad = ads->HeldAd(type);
    return ad ? ad->HandleId() : "";
  }
  // The fake native side plays the held advert of a kind to its end: its show, its reward event (the layer
  // pays only after a show), then its close (delivered next frame).
  void Reward(std::int32_t type, bool verified) {
    const std::string id = HeldId(type);
    velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "show");
    velmora::testing::VelmoraFakePlatformBridge::SendRewardEvent(id, verified, 1);
    velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "close");
    Frames(1);
  }
  // The player closes the held advert of a kind before its end: skip, close and no reward.
  void CloseEarly(std::int32_t type) {
    const std::string id = HeldId(type);
    velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "skip");
    velmora::testing::VelmoraFakePlatformBridge::SendEvent(id, "close");
    Frames(1);
  }
  bool Logged(const std::vector<std::string>& lines, const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::unique_ptr<TempFolder> resources;
  velmora::testing::VelmoraTestScope velmora;  // after the engine, so that it goes first
};

// A record of a game in progress, last seen at the Unix time lastSeen, its day already checked.
inline SaveData PlayedRecord(std::int64_t lastSeen, std::int32_t stage = 1) {
  SaveData r;
  r.attackValue = 25;
  r.healthValue = 10;
  r.lv = 1;
  r.enemyLevel = stage;
  r.enemyHp = r.enemyMaxHp = 100;
  r.saveVersion = 1;
  r.lastOfflineTimeStamp = lastSeen;
  r.prayAdLastDate = kToday;
  return r;
}

}  // namespace dreamweave::testing
