// Enemy hits and the stage progression: the kill threshold, the stages around 50 and 100, what the
// display shows for the killing blow, and a stage without a health row.
#include "game/battle/enemy_controller.h"

#include "battle_world.h"

namespace dreamweave::testing {
namespace {

// Each case starts from a save file the fixture writes, so the enemy's stage and health reach the
// controller through the real start-up, and results are read back from the record and the labels.
class EnemyControllerTest : public BattleWorld {
 protected:
  // The maximum is computed as 20 × stage, the default rows' formula, not looked up in `stages`; a
  // case that changes the rows must keep that formula for its starting stage.
  void BootAt(std::int32_t stage, std::int64_t hp, std::int32_t lv = 1) {
    SaveData r = NewRecord();
    r.enemyLevel = stage;
    r.enemyHp = hp;
    r.enemyMaxHp = 20LL * stage;
    r.lv = lv;
    savedRecord = r;
    Boot();
  }
};

TEST_F(EnemyControllerTest, AHitEqualToTheRemainingHealthKills) {
  BootAt(3, 25);
  enemy->Hurt(24);
  EXPECT_EQ(record().enemyLevel, 3);
  EXPECT_EQ(record().enemyHp, 1);
  enemy->Hurt(1);
  EXPECT_EQ(record().enemyLevel, 4);
  EXPECT_EQ(record().enemyHp, 80);
  EXPECT_EQ(record().enemyMaxHp, 80);
  EXPECT_EQ(record().lv, 2);  // stage 3's 15 experience: 10 for level 1, 5 left
  EXPECT_EQ(record().exp, 5);
}

TEST_F(EnemyControllerTest, StagesPastFiftyHaveTheirOwnHealthButFiftysExperience) {
  struct {
    std::int32_t stage;
    std::int32_t next;
    std::int64_t nextHp;
  } cases[] = {{49, 50, 1000}, {50, 51, 1020}, {51, 52, 1040}, {99, 100, 2000}, {100, 100, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    Restart();
    // Level 99 needs 990 experience, more than the 250 a kill yields at most here, so no level-up
    // takes anything from the total checked below.
    BootAt(c.stage, 5, 99);
    record().exp = 0;
    enemy->Hurt(5);
    EXPECT_EQ(record().enemyLevel, c.next);
    EXPECT_EQ(record().enemyHp, c.nextHp);
    EXPECT_EQ(record().enemyMaxHp, c.nextHp);
    EXPECT_EQ(record().exp, 5LL * std::min(c.stage, 50));
  }
}

TEST_F(EnemyControllerTest, AfterTheKillingBlowTheNextEnemyIsShownWhole) {
  BootAt(1, 20);
  EXPECT_EQ(ui->enemyHpText->text(), "20 / 20");
  EXPECT_EQ(ui->enemyTopLevel->text(), "阶段：1");
  enemy->Hurt(35);
  EXPECT_EQ(ui->enemyHpText->text(), "40 / 40");
  EXPECT_EQ(ui->enemyTopLevel->text(), "阶段：2");
  EXPECT_EQ(record().enemyLevel, 2);
  EXPECT_EQ(record().enemyHp, 40);
  enemy->Hurt(35);
  EXPECT_EQ(ui->enemyHpText->text(), "5 / 40");
  EXPECT_EQ(ui->enemyTopLevel->text(), "阶段：2");
}

// The stage table has a row for every stage the enemy reaches: one with a gap is refused at the start,
// so that the battle never meets a stage without its health.
TEST_F(EnemyControllerTest, AStageTableWithAGapNeverReachesTheBattle) {
  std::erase_if(stages, [](const StageRow& r) { return r.stage == 7 || r.stage == 8; });
  WriteTables();
  auto* config = ombrix::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
  config->Init();
  EXPECT_FALSE(config->IsReady());
  EXPECT_TRUE(sink->Contains("ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：stageList 缺少 stage 为 7 "
                             "的行（游戏需要 1 到 100 的每一关）"));
}

TEST_F(EnemyControllerTest, SeveralLevelUpsInOneKillAreOneMessageAndOneRefresh) {
  BootAt(50, 1);
  enemy->Hurt(1);  // 250 experience: levels 1→2 (10), 2→3 (20), …, 6→7 (60): 210, 40 left
  EXPECT_EQ(record().lv, 7);
  EXPECT_EQ(record().exp, 40);
  EXPECT_EQ(ui->playerLv->text(), "等级：7");
  // Contains alone would also pass if every level logged its own line, so the lines with this
  // prefix are counted.
  const auto lines = sink->Messages();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("升级了！"); }), 1);
  EXPECT_TRUE(sink->Contains("升级了！当前等级：7，一共升了6级"));
}

}  // namespace
}  // namespace dreamweave::testing
