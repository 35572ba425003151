// A small game scene for the battle tests: the tables written from rows the test gives, the managers,
// the battle display's labels, the enemy and the player with an attack motion whose impact calls
// OnHitEvent, on the fixed 1/60 s step. GameManager runs the start-up. Tests read the record, the
// file and the labels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/enemy_controller.h"
#include "game/battle/player_attack.h"
#include "game/battle/player_statu.h"
#include "game/data/save_data_json.h"
#include "game/managers/config_manager.h"
#include "game/managers/dream_ornament_manager.h"
#include "game/managers/enemy_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "game/settings/deployment_settings.h"
#include "game/ui/ui_manager.h"
#include "game_test_support.h"
#include "ombrix/anim/animator.h"
#include "ombrix/audio/audio_clip.h"
#include "ombrix/audio/audio_source.h"
#include "ombrix/core/random.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {

struct StageRow {
  std::int32_t stage;
  std::int64_t hp, exp;
};
struct LevelRow {
  std::int32_t level;
  std::int64_t need;
};

// Rows 1..100: health 20 × stage, experience 5 × stage; levels 1..99 need 10 × level.
inline std::vector<StageRow> DefaultStages() {
  std::vector<StageRow> rows;
  for (int s = 1; s <= 100; ++s) rows.push_back({s, 20LL * s, 5LL * s});
  return rows;
}
inline std::vector<LevelRow> DefaultLevels() {
  std::vector<LevelRow> rows;
  for (int l = 1; l <= 99; ++l) rows.push_back({l, 10LL * l});
  return rows;
}

// Seconds of the attack motion and of its impact.
inline constexpr float kAttackLength = 0.3f;
inline constexpr float kImpactTime = 0.15f;

class BattleWorld : public GameTest {
 protected:
  std::vector<StageRow> stages = DefaultStages();
  std::vector<LevelRow> levels = DefaultLevels();
  std::optional<SaveData> savedRecord;  // written as the save file before the start-up when set
  bool withAnimator = true;
  bool autoAttack = false;
  bool shippedTables = false;  // the game's own tables instead of the rows above

  GameManager* game = nullptr;
  SaveManager* save = nullptr;
  UIManager* ui = nullptr;
  EnemyController* enemy = nullptr;
  PlayerAttack* player = nullptr;
  ombrix::Animator* animator = nullptr;
  DreamOrnamentManager* ornaments = nullptr;
  SoundManager* sound = nullptr;
  ombrix::GameObject* body = nullptr;
  std::vector<std::int64_t> hitFrames;  // frames of the impacts seen

  void WriteTables() {
    if (shippedTables) {
      ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
      DeploymentSettings::Reload();
      return;
    }
    resources = std::make_unique<TempFolder>();
    fs::create_directories(resources->path() / "ConfigJson");
    std::string s = "{\"stageList\":[";
    for (std::size_t i = 0; i < stages.size(); ++i)
      s += (i ? "," : "") + fmt::format("{{\"stage\":{},\"enemyHP\":{},\"enemyExp\":{}}}", stages[i].stage, stages[i].hp, stages[i].exp);
    WriteText(resources->path() / "ConfigJson" / "StageHP.json", s + "]}");
    std::string l = "{\"levelList\":[";
    for (std::size_t i = 0; i < levels.size(); ++i)
      l += (i ? "," : "") + fmt::format("{{\"level\":{},\"needExpToNext\":{}}}", levels[i].level, levels[i].need);
    WriteText(resources->path() / "ConfigJson" / "PlayerLevelExp.json", l + "]}");
    CopyStringTables(resources->path());
    ombrix::Resources::SetRoot(resources->path());
    DeploymentSettings::Reload();
  }

  // Builds the scene and runs the start-up.
  void Boot() {
    WriteTables();
    if (savedRecord) {
      SaveDataWrapper wrapper{*savedRecord};
      WriteText(SavePath(), SerializeSaveData(wrapper));
    }
    using ombrix::GameObject;
    auto* config = GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    auto label = [](const char* name) { return GameObject::Create(name)->AddComponent<ombrix::Text>(); };
    ui->enemyHpText = label("EnemyHpText");
    ui->enemyTopLevel = label("EnemyTopLevel");
    ui->playerHpText = label("PlayerHpText");
    ui->playerLv = label("PlayerLv");
    ornaments = GameObject::Create("DreamOrnamentManager")->AddComponent<DreamOrnamentManager>();
    auto* enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    auto* enemyObject = GameObject::Create("Enemy", nullptr, false);
    enemy = enemyObject->AddComponent<EnemyController>();
    enemies->enemy = enemyObject;

    auto* soundObject = GameObject::Create("SoundManager");
    sound = soundObject->AddComponent<SoundManager>();
    auto* bgm = GameObject::Create("BGM", soundObject)->AddComponent<ombrix::AudioSource>();
    bgm->set_enabled(false);
    bgm->loop = true;
    bgm->clip = SourceClip("bgm");
    auto* boom = GameObject::Create("Boom", soundObject)->AddComponent<ombrix::AudioSource>();
    boom->playOnAwake = false;
    boom->clip = SourceClip("hit");
    sound->audioBGM = bgm;
    sound->audioBoom = boom;

    auto* playerObject = GameObject::Create("Player");
    body = GameObject::Create("Body", playerObject);
    player = playerObject->AddComponent<PlayerAttack>();
    player->playerStatu = playerObject->AddComponent<PlayerStatu>();
    player->playerBodys = {body, nullptr};
    player->autoAttack = autoAttack;
    if (withAnimator) {
      animator = playerObject->AddComponent<ombrix::Animator>();
      animator->AddState({"Idle", 1.0f, true, {}, {}});
      animator->AddState({"Attack", kAttackLength, false, {}, {{kImpactTime, "OnHitEvent"}}});
      animator->AddTriggerTransition("Attack", "Attack");
      animator->BindEvent("OnHitEvent", [this] {
        hitFrames.push_back(ombrix::Time::frameCount());
        player->OnHitEvent();
      });
      player->playerAnimator = animator;
    }

    auto* root = GameObject::Create("GameManager", nullptr, false);
    game = root->AddComponent<GameManager>();
    game->ConfigManager = config;
    game->SaveManager = save;
    game->EnemyManager = enemies;
    game->UIManager = ui;
    game->DreamOrnamentManager = ornaments;
    game->SoundManager = sound;
    game->enemyController = enemy;
    game->playerAttack = player;
    UIManager::instance = ui;  // the start-up's own assignment comes with the scene's display
    root->SetActive(true);
  }

  SaveData& record() { return save->saveData(); }
  void Frames(std::int64_t n) { engine->RunFrames(n); }
  void Seconds(double s) { engine->RunSeconds(s); }
  // The record as the file holds it once the newest state was written.
  SaveData FileRecord() {
    if (auto* owner = SaveManager::Inst()) owner->Flush();
    std::string error;
    auto parsed = ParseSaveData(ReadText(SavePath()), &error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? parsed->data : SaveData{};
  }

  static std::shared_ptr<ombrix::AudioClip> SourceClip(const std::string& name) {
    auto bytes = ombrix::ReadFileText(fs::path(DREAMWEAVE_SOURCE_RESOURCES) / "Audio" / (name + ".wav"));
    return bytes ? ombrix::AudioClip::FromWav(name, *bytes) : nullptr;
  }

  std::unique_ptr<TempFolder> resources;
};

// A record as a new game has it, for tests that prepare a save file.
inline SaveData NewRecord(std::int64_t stageOneHp = 20) {
  SaveData r;
  r.attackValue = 25;
  r.healthValue = 10;
  r.lv = 1;
  r.enemyLevel = 1;
  r.enemyHp = r.enemyMaxHp = stageOneHp;
  r.saveVersion = 1;
  return r;
}

}  // namespace dreamweave::testing
