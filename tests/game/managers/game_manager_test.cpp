// The game scene's start-up, the maximum-health formula and the kill's experience grant.
#include "game/managers/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <limits>
#include <map>

#include "game/managers/enemy_manager.h"
#include "game/scenes/game_scene.h"
#include "game_test_support.h"
#include "ombrix/core/scene_manager.h"

namespace dreamweave::testing {
namespace {
using ::testing::ElementsAre;

// Fixture for tests that run the whole game scene. It registers the scene but does not start it,
// because some tests first have to prepare a save file or another resource root; those that need a
// running scene call engine->Start themselves.
class GameManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterGameScene();
  }
  // Asks for the current save owner on each call. Use it only after a successful start-up: when
  // the tables are missing, Inst() stays null.
  SaveData& Record() { return SaveManager::Inst()->saveData(); }
  std::string Path() const { return SavePath().string(); }
};

TEST_F(GameManagerTest, FirstRunLoadsTablesThenCreatesTheRecordAndRegistersEveryManager) {
  ASSERT_TRUE(engine->Start(kGameSceneName));
  // The player's initialisation (step 8) makes the first write of a first run; the offline reward
  // (step 9) and the pray day check (step 11) write again. This test runs without the advertising
  // library, so its initialisation (step 4) fails.
  int saved = 0;
  // The save lines are taken out and counted in saved, so the remaining order can be compared
  // exactly. That order is part of the check: both tables are loaded before the save path is
  // logged.
  EXPECT_THAT(TakeLogApartFromSaves(&saved),
              ElementsAre("关卡血量&经验配置加载完成", "玩家等级经验配置加载完成", "✅ JSON存档文件路径：" + Path(),
                          "No Java VM is installed", ::testing::StartsWith("广告SDK初始化失败:"),
                          "祈愿：检测跨天，重置今日祈愿次数"));
  EXPECT_EQ(saved, 3);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_TRUE(GameManager::Instance->isStarted());
  // Each static accessor must give the very object that GameManager holds, not a second one of the
  // same type.
  EXPECT_EQ(ConfigManager::Instance(), GameManager::Instance->ConfigManager);
  EXPECT_EQ(SaveManager::Inst(), GameManager::Instance->SaveManager);
  EXPECT_EQ(EnemyManager::instance, GameManager::Instance->EnemyManager);
  EXPECT_TRUE(EnemyManager::instance->enemy->activeSelf());
  EXPECT_EQ(Record().enemyHp, 100);
  EXPECT_EQ(Record().enemyMaxHp, 100);
  EXPECT_EQ(Record().lv, 1);
  EXPECT_EQ(ombrix::Application::vSyncCount(), 0);
  EXPECT_EQ(ombrix::Application::targetFrameRate(), 60);
}

TEST_F(GameManagerTest, LoadingTheSceneAgainKeepsTheFirstSaveOwnerAndReplacesTheOthers) {
  ASSERT_TRUE(engine->Start(kGameSceneName));
  auto* firstSave = SaveManager::Inst();
  // A Ref turns false once its object is destroyed, so it can be tested after the reload, when a
  // raw pointer would dangle. firstSave can be a raw pointer because that owner is expected to
  // survive.
  ombrix::Ref<ConfigManager> firstConfig = ConfigManager::Instance();
  // The test changes the record in memory without saving it, so finding 42 after the reload shows
  // that the first owner's record is still in use.
  Record().dreamCoin = 42;
  ASSERT_TRUE(ombrix::SceneManager::LoadScene(kGameSceneName));
  engine->Step();  // the load runs; the newcomer save owner removes itself at the frame's end
  engine->Step();
  EXPECT_EQ(SaveManager::Inst(), firstSave);
  EXPECT_EQ(Record().dreamCoin, 42);
  EXPECT_FALSE(firstConfig);  // went with its scene
  EXPECT_NE(ConfigManager::Instance(), nullptr);
  // Inst() shows one owner only, so a leftover second one is found by counting over all the
  // engine's objects.
  int saveOwners = 0;
  for (auto* object : engine->Objects())
    if (object->GetComponent<SaveManager>()) ++saveOwners;
  EXPECT_EQ(saveOwners, 1);
}

TEST_F(GameManagerTest, MissingTableStopsTheStartUpAndLeavesTheSaveFileAlone) {
  // This root gets the string tables but no ConfigJson folder, so both tables are missing.
  TempFolder emptyResources;
  CopyStringTables(emptyResources.path());
  ombrix::Resources::SetRoot(emptyResources.path());
  // Written before the start, so that any rewrite during start-up would show in the comparison at
  // the end.
  WriteText(SavePath(), R"({"data":{"lv":30,"saveVersion":0}})");
  // Start still returns true: the scene loads, and it is GameManager that stops. isStarted() tells
  // the two apart.
  ASSERT_TRUE(engine->Start(kGameSceneName));
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error),
              ElementsAre("ConfigManager：找不到Resources/ConfigJson/StageHP.json",
                          "ConfigManager：找不到Resources/ConfigJson/PlayerLevelExp.json",
                          "游戏配置表不可用，启动已停止：存档未读取，也未改动"));
  EXPECT_FALSE(GameManager::Instance->isStarted());
  EXPECT_EQ(SaveManager::Inst(), nullptr);
  EXPECT_EQ(EnemyManager::instance, nullptr);
  engine->RunFrames(3);  // nothing runs that needs the record
  EXPECT_EQ(ReadText(SavePath()), R"({"data":{"lv":30,"saveVersion":0}})");
}

// Starts the scene on the shipped tables, as the formula reads its inputs from the save record,
// which exists only after start-up.
class MaxHpTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    ASSERT_TRUE(engine->Start(kGameSceneName));
  }
};

TEST_F(MaxHpTest, SinglePrecisionProductTruncatedTowardZero) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // The cases fit (maxHp + dieCount) × (1 - selfDmgLevel / 100), cut to a whole number: (10 + 4) ×
  // 0.5 = 7. Levels above 99 give the same as 99, so 100 health stays at 1 and 10 health at 0. A
  // negative level raises the result, -10 turning 100 into 110. At both ends of the 64-bit range
  // the sum stays at the limit and does not wrap.
  struct {
    std::int64_t maxHp;
    std::int32_t dieCount, selfDmgLevel;
    std::int64_t expected;
  } cases[] = {
      {10, 0, 0, 10},   {10, 0, 10, 9},   {10, 0, 50, 5},   {10, 4, 50, 7},  {10, 0, 99, 0},
      {10, 0, 100, 0},  {100, 0, 99, 1},  {100, 0, 100, 1},
      {100, 0, 47, 52},  // just below 53 in single precision; double precision or a fused multiply-add give 53
      {100, 0, 250, 1}, {100, 0, -10, 110}, {kMax, std::numeric_limits<std::int32_t>::max(), 0, kMax},
      {std::numeric_limits<std::int64_t>::min(), -1, 0, std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.maxHp << "/" << c.dieCount << "/" << c.selfDmgLevel);
    Record().maxHp = c.maxHp;
    Record().dieCount = c.dieCount;
    Record().ornamentSelfDmgLv = c.selfDmgLevel;
    EXPECT_EQ(GameManager::Instance->GetCurrentMaxHp(), c.expected);
  }
}

// Runs the scene on small tables of its own, so that the experience sums can be followed by hand.
class AddExpTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    fs::create_directories(resources.path() / "ConfigJson");
    // Kill experience 5, 33, 7 at stages 1 to 3 and 350 at 50 (1 elsewhere); levels 1 to 3 need 100, 200
    // and 300, and the levels after them more than anyone gains.
    const std::map<int, std::int64_t> exp{{1, 5}, {2, 33}, {3, 7}, {50, 350}};
    std::string stages = R"({"stageList":[)";
    for (int n = 1; n <= 100; ++n)
      stages += fmt::format(R"({}{{"stage":{},"enemyHP":100,"enemyExp":{}}})", n > 1 ? "," : "", n,
                            exp.count(n) ? exp.at(n) : 1);
    std::string levels = R"({"levelList":[)";
    for (int n = 1; n <= 99; ++n)
      levels += fmt::format(R"({}{{"level":{},"needExpToNext":{}}})", n > 1 ? "," : "", n,
                            n <= 3 ? 100 * n : std::numeric_limits<std::int64_t>::max());
    // The tables and the root must be in place before Start, since the config manager loads during
    // start-up.
    WriteText(resources.path() / "ConfigJson" / "StageHP.json", stages + "]}");
    WriteText(resources.path() / "ConfigJson" / "PlayerLevelExp.json", levels + "]}");
    CopyStringTables(resources.path());
    ombrix::Resources::SetRoot(resources.path());
    ASSERT_TRUE(engine->Start(kGameSceneName));
    // Empties the log of the start-up lines, so each test sees only what AddExp writes.
    TakeLog();
  }
  TempFolder resources;
};

TEST_F(AddExpTest, BonusRoundsToNearestInSinglePrecision) {
  // With 20 percent, 33 gives 39.6 and rounds to 40, and 7 gives 8.4 and rounds to 8. An exact
  // half goes to the even number: 7 with 50 percent is 10.5 and gives 10. A negative percentage
  // counts as none. Stage 73 uses row 50: 350 × 1.2 = 420.
  struct {
    std::int32_t stage, percent;
    std::int64_t expected;
  } cases[] = {
      {1, 20, 6}, {2, 20, 40}, {3, 20, 8}, {2, 0, 33}, {2, 1, 33}, {2, -50, 33}, {73, 20, 420}, {3, 50, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stage << "/" << c.percent);
    Record().lv = 1;
    Record().exp = 0;
    Record().enemyLevel = c.stage;
    Record().expAddPercent = c.percent;
    GameManager::Instance->AddExp();
    // A gain may cross levels, so the expected amount goes through AddPlayerExp too: 420 ends as
    // level 3 with 120 left, after 100 and 200 are taken off.
    EXPECT_EQ(ConfigManager::Instance()->AddPlayerExp(1, 0, c.expected).newExp, Record().exp);
    EXPECT_EQ(Record().lv, ConfigManager::Instance()->AddPlayerExp(1, 0, c.expected).newLevel);
  }
}

TEST_F(AddExpTest, SeveralLevelUpsLogOneLineAndWriteNothing) {
  // Compared again at the end: AddExp changes the record in memory only, and writing it is left to
  // others.
  const std::string fileBefore = ReadText(SavePath());
  Record().lv = 1;
  Record().exp = 0;
  Record().enemyLevel = 50;
  GameManager::Instance->AddExp();  // 350: level 1 → 3, 50 left
  EXPECT_EQ(Record().lv, 3);
  EXPECT_EQ(Record().exp, 50);
  EXPECT_THAT(TakeLog(), ElementsAre("升级了！当前等级：3，一共升了2级"));
  GameManager::Instance->AddExp();  // 400: level 3 → 4, whose requirement is out of reach
  EXPECT_EQ(Record().lv, 4);
  EXPECT_EQ(Record().exp, 100);
  EXPECT_THAT(TakeLog(), ElementsAre("升级了！当前等级：4，一共升了1级"));
  // Stage 1 grants 5, far below level 4's need: 100 becomes 105, and without a level gained
  // nothing is logged.
  Record().enemyLevel = 1;
  GameManager::Instance->AddExp();
  EXPECT_EQ(Record().exp, 105);
  EXPECT_THAT(TakeLog(), ::testing::IsEmpty());
  EXPECT_EQ(ReadText(SavePath()), fileBefore);
}

}  // namespace
}  // namespace dreamweave::testing
