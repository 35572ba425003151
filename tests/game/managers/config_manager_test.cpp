// The stage and level tables: loading with duplicates, missing and broken tables, every lookup with its
// messages, levelling across several levels, and the short number format.
#include "game/managers/config_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_test_support.h"

namespace dreamweave::testing {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads the stage and level tables from files and checks them through the lookups, the climb over
// levels and the exact log lines. A test points the resource root at its own small tables, or
// keeps the shipped ones, and only then calls MakeConfig, since Init reads the files. The two
// tables load independently: a broken stage table leaves the level table usable, although the
// manager as a whole is not ready. The number format needs no table and is tested without the
// fixture.
class ConfigManagerTest : public GameTest {
 protected:
  // Tables of the test's own, in a resources folder of its own.
  void UseTables(const char* stageTable, const char* levelTable) {
    fs::create_directories(resources.path() / "ConfigJson");
    // A null table writes no file, which is how a missing table is set up. A file from an earlier
    // call in the same test stays, as the folder lives as long as the test.
    if (stageTable) WriteText(resources.path() / "ConfigJson" / "StageHP.json", stageTable);
    if (levelTable) WriteText(resources.path() / "ConfigJson" / "PlayerLevelExp.json", levelTable);
    ombrix::Resources::SetRoot(resources.path());
  }
  // Destroyed after TearDown has set the resource root back, so the root does not point to a
  // removed folder.
  TempFolder resources;
};

// The two rows of stage 2 differ so that the winner shows. Stages 3 to 49 are left out for the
// missing-row warnings, and 51 lies beyond the stage at which lookups clamp.
constexpr const char* kSmallStages = R"({"stageList":[
  {"stage":1,"enemyHP":100,"enemyExp":5},
  {"stage":2,"enemyHP":150,"enemyExp":33,"unknown":true},
  {"stage":2,"enemyHP":999,"enemyExp":999},
  {"stage":50,"enemyHP":5000,"enemyExp":7},
  {"stage":51,"enemyHP":5100}]})";
// Level 1 comes twice, level 3 has no requirement and 4 to 98 are absent; 99 is the last level
// that can be climbed from.
constexpr const char* kSmallLevels = R"({"levelList":[
  {"level":1,"needExpToNext":100},{"level":2,"needExpToNext":200},{"level":1,"needExpToNext":5},
  {"level":99,"needExpToNext":1000},{"level":3}]})";

TEST_F(ConfigManagerTest, ShippedTablesLoadWithoutWarnings) {
  auto* config = MakeConfig();
  EXPECT_EQ(ConfigManager::Instance(), config);
  EXPECT_TRUE(config->IsReady());
  EXPECT_THAT(TakeLog(), ElementsAre("关卡血量&经验配置加载完成", "玩家等级经验配置加载完成"));
  // Runs past 50 because FindStageHP does not clamp and so reads each row itself. A missing row
  // becomes 0 and fails the comparison.
  for (int stage = 1; stage <= 100; ++stage) EXPECT_GT(config->FindStageHP(stage).value_or(0), 0) << stage;
  for (int level = 1; level <= 99; ++level) EXPECT_GT(config->GetLevelUpExp(level), 0) << level;
  EXPECT_THAT(sink->Messages(), IsEmpty());
}

TEST_F(ConfigManagerTest, DuplicateRowsWarnAndTheFirstWins) {
  UseTables(kSmallStages, kSmallLevels);
  auto* config = MakeConfig();
  // The doubled stage row warns twice, once for its health and once for its experience; a level
  // row has one value and warns once.
  EXPECT_THAT(TakeLog(), ElementsAre("重复关卡配置：关卡2", "重复关卡经验配置：关卡2", "关卡血量&经验配置加载完成",
                                     "重复等级配置：等级1", "玩家等级经验配置加载完成"));
  EXPECT_EQ(config->GetStageHP(2), 150);
  EXPECT_EQ(config->GetStageExp(2), 33);
  EXPECT_EQ(config->GetLevelUpExp(1), 100);
  EXPECT_EQ(config->GetLevelUpExp(3), 0);  // a row without the key has 0
  EXPECT_EQ(config->FindStageHP(51), 5100);
  EXPECT_EQ(config->GetStageExp(51), 7);  // a row without the key has 0, but 51 clamps to 50
}

TEST_F(ConfigManagerTest, LookupsClampToStageFiftyAndWarnOnMissingRows) {
  UseTables(kSmallStages, kSmallLevels);
  auto* config = MakeConfig();
  // Drops the lines of the load, whose duplicate warnings would otherwise count as lookup warnings
  // below.
  sink->Clear();
  // The lookups run while this array is filled, and a braced list is evaluated in order, so the
  // warnings arrive in the order of the cases. Levels from 100 up answer 0 silently, as nothing is
  // left to climb; level 57 is a gap in the table and warns.
  struct {
    std::int64_t answer;
    std::int64_t expected;
    const char* warning;  // "" for none
  } cases[] = {
      {config->GetStageExp(73), 7, ""},
      {config->GetStageHP(73), 5000, ""},
      {config->GetStageHP(0), 0, "未找到关卡 0 的血量配置"},
      {config->GetStageExp(-4), 0, "未找到关卡 -4 的经验配置"},
      {config->GetStageHP(3), 0, "未找到关卡 3 的血量配置"},
      {config->GetLevelUpExp(100), 0, ""},
      {config->GetLevelUpExp(2147483647), 0, ""},
      {config->GetLevelUpExp(57), 0, "未找到等级 57 的升级经验配置"},
  };
  auto warnings = sink->Messages(ombrix::LogLevel::Warning);
  std::size_t next = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    EXPECT_EQ(c.answer, c.expected);
    if (*c.warning) {
      ASSERT_LT(next, warnings.size());
      EXPECT_EQ(warnings[next++], c.warning);
    }
  }
  // Catches extra warnings: a lookup that should have been silent leaves next short of the size.
  EXPECT_EQ(next, warnings.size());
  EXPECT_EQ(config->FindStageHP(73), std::nullopt);  // the strict lookup does not clamp
}

TEST_F(ConfigManagerTest, AddPlayerExpClimbsSeveralLevelsAndStopsAtOneHundred) {
  UseTables(kSmallStages, kSmallLevels);
  auto* config = MakeConfig();
  using R = ConfigManager::AddExpResult;
  // The expected values are the new level, the experience left and the levels gained. From level 1
  // with 350: 350 - 100 = 250 at level 2, then 250 - 200 = 50 at level 3. At 99, 600 + 500 = 1100
  // pays the 1000 and leaves 100. A level above 100 comes back as 100 and only gathers experience.
  // In the last case the sum would overflow, so it is held at the maximum before the 300 for two
  // levels is taken off.
  struct {
    std::int32_t level;
    std::int64_t exp, add;
    R expected;
  } cases[] = {
      {1, 0, 350, {3, 50, 2}},   // level 3's row has no requirement: the climb stops there
      {1, 0, 100, {2, 0, 1}},
      {1, 0, 99, {1, 99, 0}},
      {1, 40, 60, {2, 0, 1}},
      {99, 600, 500, {100, 100, 1}},
      {99, 0, 999, {99, 999, 0}},
      {100, 5, 7, {100, 12, 0}},
      {250, 5, 7, {100, 12, 0}},
      {1, std::numeric_limits<std::int64_t>::max(), 1, {3, std::numeric_limits<std::int64_t>::max() - 300, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << "/" << c.exp << "/" << c.add);
    EXPECT_EQ(config->AddPlayerExp(c.level, c.exp, c.add), c.expected);
  }
}

TEST_F(ConfigManagerTest, MissingTablesAreErrorsAndEveryLookupAnswersZero) {
  UseTables(nullptr, nullptr);
  auto* config = MakeConfig();
  EXPECT_THAT(TakeLog(), ElementsAre("ConfigManager：找不到Resources/ConfigJson/StageHP.json",
                                     "ConfigManager：找不到Resources/ConfigJson/PlayerLevelExp.json"));
  EXPECT_FALSE(config->IsReady());
  EXPECT_EQ(config->GetStageHP(1), 0);
  EXPECT_EQ(config->GetStageExp(1), 0);
  EXPECT_EQ(config->GetLevelUpExp(1), 0);
  // Without a table no level can be climbed, but the experience is still added rather than lost.
  EXPECT_EQ(config->AddPlayerExp(1, 0, 50), (ConfigManager::AddExpResult{1, 50, 0}));
  EXPECT_EQ(config->FindStageHP(1), std::nullopt);
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error), ElementsAre("配置表未加载完成！", "配置表未加载完成！",
                                                                   "配置表未加载完成！", "配置表未加载完成！"));
}

TEST_F(ConfigManagerTest, BrokenTablesAreRejectedWholeWithTheReason) {
  // 4294967297 is 2^32 + 1 and would turn into stage 1 if cut to 32 bits, so it has to be rejected
  // by range. One bad row rejects the whole table, and the message names the row and key.
  struct {
    const char* stages;
    const char* error;
  } cases[] = {
      {"{\"stageList\":[{\"stage\":1,", "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：不是有效的JSON"},
      {"[]", "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：缺少数组\"stageList\""},
      {R"({"stageList":{}})", "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：缺少数组\"stageList\""},
      {R"({"stageList":[{"stage":1,"enemyHP":"100"}]})",
       "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：stageList[0].enemyHP 的类型错误或数值超出范围"},
      {R"({"stageList":[{"stage":1},{"stage":4294967297}]})",
       "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：stageList[1].stage 的类型错误或数值超出范围"},
      {R"({"stageList":[7]})",
       "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：stageList[0] 的类型错误或数值超出范围"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stages);
    UseTables(c.stages, kSmallLevels);
    // A new engine drops the manager of the previous case, and the log is cleared next, so exactly
    // one error belongs to each case.
    Restart();
    sink->Clear();
    auto* config = MakeConfig();
    auto errors = sink->Messages(ombrix::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith(c.error));
    EXPECT_FALSE(config->IsReady());
    EXPECT_EQ(config->GetLevelUpExp(1), 100);  // the other table still loaded
  }
}

TEST(ConfigManagerFormat, FormatNumberUsesKAndMWithTwoDecimals) {
  // The unit is chosen before rounding, so 999999 becomes 1000.00K and not 1.00M. Halves round
  // away from zero on the decimal value: 1.125 gives 1.13, and 2.675 gives 2.68 although its
  // nearest double lies just below the half. Negative numbers get no unit. The largest value keeps
  // seven significant digits, the rest being zeros.
  struct {
    std::int64_t value;
    const char* expected;
  } cases[] = {
      {999, "999"},           {1000, "1.00K"},          {1500, "1.50K"},
      {999999, "1000.00K"},   {1000000, "1.00M"},       {123456789, "123.46M"},
      {1125, "1.13K"},        {2675, "2.68K"},          {0, "0"},
      {-5000, "-5000"},       {std::numeric_limits<std::int64_t>::max(), "9223372000000.00M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ConfigManager::FormatNumber(c.value), c.expected);
    EXPECT_EQ(ConfigManager::FormatHP(c.value), c.expected);
  }
}

}  // namespace
}  // namespace dreamweave::testing
