// The shipped tables played through: a first run (no ornaments, no gift code, no dream weave) in which
// the player attacks at every cooldown, as with the pray buff's automatic attacks or steady tapping.
// The battle loop follows the combat rules frame by frame at 60 fps: 0.5 s cooldown, the hit at once,
// 1 health per own hit, a 3 s revive at the new maximum, +1 attack and health per death. Prints the
// milestones that the README's "Game balance" section quotes and guards the pacing they promise.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/managers/game_manager.h"
#include "game/scenes/game_scene.h"
#include "game_test_support.h"

namespace dreamweave::testing {
namespace {

struct Milestone {
  int level;
  double seconds = -1;
  std::int64_t kills = 0, deaths = 0;
  int stage = 0;
};

class FirstRun {
 public:
  explicit FirstRun(SaveData& record) : record_(record), health_(record.healthValue) {}

  // Plays until every milestone is reached or the time runs out.
  void Play(std::vector<Milestone>& milestones, double maxHours) {
    const float dt = 1.0f / 60.0f;
    const std::int64_t frames = static_cast<std::int64_t>(maxHours * 3600 * 60);
    std::size_t next = 0;
    for (std::int64_t frame = 1; frame <= frames && next < milestones.size(); ++frame) {
      Frame(dt);
      for (; next < milestones.size() && record_.lv >= milestones[next].level; ++next) {
        milestones[next].seconds = frame / 60.0;
        milestones[next].kills = kills_;
        milestones[next].deaths = record_.dieCount;
        milestones[next].stage = record_.enemyLevel;
      }
    }
  }

 private:
  void Frame(float dt) {
    if (dead_) {
      reviveTimer_ -= dt;
      if (reviveTimer_ <= 0) {
        dead_ = false;
        health_ = record_.healthValue = GameManager::Instance->GetCurrentMaxHp();
      }
      return;
    }
    if (cooldown_ > 0) cooldown_ -= dt;
    if (cooldown_ > 0) return;
    cooldown_ = 0.5f;
    Hit(record_.attackValue + record_.dieCount);  // Attack ornament level 0: a factor of exactly 1
  }

  void Hit(std::int64_t damage) {
    record_.enemyHp -= damage;
    if (record_.enemyHp <= 0) {
      ++kills_;
      GameManager::Instance->AddExp();
      record_.enemyLevel = std::min(record_.enemyLevel + 1, 100);
      record_.enemyHp = record_.enemyMaxHp = ConfigManager::Instance()->FindStageHP(record_.enemyLevel).value_or(0);
    }
    record_.healthValue = --health_;
    if (health_ <= 0) {
      dead_ = true;
      reviveTimer_ = 3.0f;
      ++record_.dieCount;
      health_ = record_.healthValue = 0;
    }
  }

  SaveData& record_;
  std::int64_t health_;
  std::int64_t kills_ = 0;
  float cooldown_ = 0, reviveTimer_ = 0;
  bool dead_ = false;
};

class GameBalance : public GameTest {};

TEST_F(GameBalance, FirstStagesFallInAFewHitsAndLevelFiftyTakesAFewHours) {
  RegisterGameScene();
  ASSERT_TRUE(engine->Start(kGameSceneName));
  auto* config = ConfigManager::Instance();
  std::printf("hits at the starting attack of 25:");
  for (int stage = 1; stage <= 5; ++stage) {
    const std::int64_t hits = (config->FindStageHP(stage).value() + 24) / 25;
    std::printf(" stage %d: %lld;", stage, static_cast<long long>(hits));
    EXPECT_LE(hits, stage == 1 ? 4 : 10) << "stage " << stage;
  }
  std::printf("\n");

  std::vector<Milestone> milestones{{10}, {20}, {30}, {40}, {50}, {60}, {70}, {80}, {90}, {100}};
  ombrix::Log::ClearSinks();  // thousands of level-up lines
  FirstRun(SaveManager::Inst()->saveData()).Play(milestones, 200);
  ombrix::Log::AddSink(sink);

  std::printf("| level | play time | kills | deaths | stage |\n|---|---|---|---|---|\n");
  for (const auto& m : milestones)
    std::printf("| %d | %.1f min (%.2f h) | %lld | %lld | %d |\n", m.level, m.seconds / 60, m.seconds / 3600,
                static_cast<long long>(m.kills), static_cast<long long>(m.deaths), m.stage);
  auto at = [&](int level) {
    for (const auto& m : milestones)
      if (m.level == level) return m.seconds / 3600;
    return -1.0;
  };
  EXPECT_GT(at(10), 0.0);
  EXPECT_LT(at(10), 10.0 / 60);  // the first levels come within minutes
  EXPECT_GT(at(50), 2.0);        // the dream weave threshold: a few hours
  EXPECT_LT(at(50), 4.0);
  EXPECT_GT(at(100), at(50) * 5);  // the cap is a long-term goal beyond the first weave
}

}  // namespace
}  // namespace dreamweave::testing
