// Ten minutes of automatic fighting in the game scene as shipped, from a fresh save on the game's own
// tables, on the fixed 1/60 s step: stage, level, experience, deaths and the save file against figures
// this test works out itself from the tables and the combat rules, frame by frame.
#include <nlohmann/json.hpp>

#include "battle_world.h"
#include "game/scenes/game_scene.h"

namespace dreamweave::testing {
namespace {

struct Tables {
  std::map<std::int32_t, std::int64_t> hp, exp, need;
};

Tables ReadShippedTables() {
  Tables t;
  const fs::path root(DREAMWEAVE_SOURCE_RESOURCES);
  auto stages = nlohmann::json::parse(ReadText(root / "ConfigJson" / "StageHP.json"));
  for (const auto& row : stages["stageList"]) {
    t.hp.emplace(row["stage"].get<int>(), row["enemyHP"].get<std::int64_t>());
    t.exp.emplace(row["stage"].get<int>(), row["enemyExp"].get<std::int64_t>());
  }
  auto levels = nlohmann::json::parse(ReadText(root / "ConfigJson" / "PlayerLevelExp.json"));
  for (const auto& row : levels["levelList"]) t.need.emplace(row["level"].get<int>(), row["needExpToNext"].get<std::int64_t>());
  return t;
}

struct Outcome {
  std::int32_t stage = 1, lv = 1, dieCount = 0;
  std::int64_t exp = 0, enemyHp = 0, health = 10;
  int hits = 0, kills = 0;
};

// The scene's timing: the attack cooldown, the attack motion's length and impact, the revive countdown.
struct Timing {
  float cooldown, motionLength, impact, revive;
};

// The rules, frame by frame: an attack starts when the cooldown has run out; the motion's impact comes
// part-way into its play; a hit deals 25 + deaths, costs the player 1 health, and a kill grants the
// stage's experience (stage 50's from there on) and brings the next stage's enemy; at 0 health the
// player waits for the revive countdown and comes back with 10 + deaths.
Outcome Simulate(const Tables& t, const Timing& timing, std::int64_t frames) {
  const float dt = static_cast<float>(1.0 / 60.0);
  Outcome o;
  o.enemyHp = t.hp.at(1);
  float cooldown = 0, revive = 0, motion = -1;  // motion < 0: no attack playing
  bool dead = false, triggered = false;
  for (std::int64_t f = 1; f <= frames; ++f) {
    // Update.
    if (dead) {
      revive -= dt;
      if (revive <= 0) {
        dead = false;
        o.health = 10 + o.dieCount;
      }
    } else {
      if (cooldown > 0) cooldown -= dt;
      if (cooldown <= 0) {
        cooldown = timing.cooldown;
        triggered = true;
      }
    }
    // Animation.
    float from = motion;
    if (triggered && motion < 0) {
      triggered = false;
      from = 0;
      motion = 0;
    }
    if (motion < 0) continue;
    const bool entered = from == 0 && motion == 0;
    motion += dt;
    const bool impact = (entered ? timing.impact >= from : timing.impact > from) && timing.impact <= motion;
    if (motion >= timing.motionLength) motion = -1;
    if (!impact) continue;
    ++o.hits;
    o.enemyHp -= 25 + o.dieCount;
    if (o.enemyHp <= 0) {
      ++o.kills;
      o.exp += t.exp.at(std::min(o.stage, 50));
      while (o.lv < 100 && t.need.count(o.lv) && t.need.at(o.lv) > 0 && o.exp >= t.need.at(o.lv)) {
        o.exp -= t.need.at(o.lv);
        ++o.lv;
      }
      o.stage = std::min(o.stage + 1, 100);
      o.enemyHp = t.hp.at(o.stage);
    }
    if (!dead && --o.health <= 0) {
      ++o.dieCount;
      o.health = 0;
      dead = true;
      revive = timing.revive;
    }
  }
  return o;
}

class BattleScenarioTest : public BattleWorld {};

TEST_F(BattleScenarioTest, TenMinutesOfAutomaticAttackFromAFreshSave) {
  shippedTables = true;
  WriteTables();
  ombrix::Random::InitState(1);
  RegisterGameScene();
  ASSERT_TRUE(engine->Start(kGameSceneName));
  ASSERT_TRUE(GameManager::Instance && GameManager::Instance->isStarted());
  PlayerAttack* attacker = GameManager::Instance->playerAttack;
  attacker->autoAttack = true;  // the scene's setting for this run
  const ombrix::AnimationClip* motion = nullptr;
  for (const auto& clip : attacker->playerAnimator->clips())
    if (clip.name == "Attack") motion = &clip;
  ASSERT_TRUE(motion && motion->events.size() == 1);
  const Timing timing{attacker->attackCooldown, motion->length, motion->events[0].time, attacker->reviveTotalTime};
  ASSERT_LT(timing.motionLength, timing.cooldown);

  const std::int64_t frames = 10 * 60 * 60;
  engine->RunFrames(frames);
  const Outcome expected = Simulate(ReadShippedTables(), timing, frames);

  std::printf("after 10 min: stage %d, level %d, exp %lld, deaths %d, hits %d, kills %d\n", expected.stage,
              expected.lv, static_cast<long long>(expected.exp), expected.dieCount, expected.hits, expected.kills);
  const SaveData& live = SaveManager::Inst()->saveData();
  EXPECT_EQ(live.enemyLevel, expected.stage);
  EXPECT_EQ(live.lv, expected.lv);
  EXPECT_EQ(live.exp, expected.exp);
  EXPECT_EQ(live.dieCount, expected.dieCount);
  EXPECT_EQ(live.enemyHp, expected.enemyHp);
  EXPECT_EQ(live.healthValue, expected.health);
  // The file is the record: every change was written as it happened.
  EXPECT_EQ(FileRecord(), live);
  EXPECT_EQ(FileRecord().enemyMaxHp, ReadShippedTables().hp.at(expected.stage));
}

}  // namespace
}  // namespace dreamweave::testing
