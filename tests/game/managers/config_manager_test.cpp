// The stage and level tables: loading with duplicates, missing and broken tables, every lookup with its
// messages, levelling across several levels, and the short number format.
#include "game/managers/config_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <optional>

#include "game_test_support.h"
#include "ombrix/core/string_table.h"

namespace dreamweave::testing {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for tests that bring their own tables. UseTables has to run before MakeConfig, because
// the files and the resource root must be in place when the config manager loads. A test that
// skips UseTables, like the first one below, runs on the root that GameTest set up.
class ConfigManagerTest : public GameTest {
 protected:
  // Tables of the test's own, in a resources folder of its own.
  void UseTables(const char* stageTable, const char* levelTable) {
    // A null table writes no file, but it does not delete one either: a file from an earlier call
    // in the same test stays there and would be loaded.
    fs::create_directories(resources.path() / "ConfigJson");
    if (stageTable) WriteText(resources.path() / "ConfigJson" / "StageHP.json", stageTable);
    if (levelTable) WriteText(resources.path() / "ConfigJson" / "PlayerLevelExp.json", levelTable);
    // The new root replaces the old one for everything read through Resources, so the string
    // tables have to be copied into it as well.
    CopyStringTables(resources.path());
    ombrix::Resources::SetRoot(resources.path());
  }
  TempFolder resources;
};

// Every stage from 1 to 100 (health 100 × stage, experience 5 × stage) and every level from 1 to 99
// (need 10 × level), with some rows written as given: a row's text may hold two rows, or none.
std::string Stages(const std::map<int, std::string>& rows = {}) {
  // A replaced row is pasted in unchecked at position n. Its text may be malformed on purpose or
  // carry another stage number than n.
  std::string s = R"({"stageList":[)";
  for (int n = 1; n <= 100; ++n) {
    auto given = rows.find(n);
    const std::string row = given != rows.end() ? given->second
                                                : fmt::format(R"({{"stage":{},"enemyHP":{},"enemyExp":{}}})", n, 100 * n, 5 * n);
    // An empty row gets no comma, so a row can be left out and the JSON stays valid. The comma
    // depends on n, not on what has been written so far, so row 1 must hold some text: left empty,
    // the array would begin with "[,".
    s += (n > 1 && !row.empty() ? "," : "") + row;
  }
  return s + "]}";
}
std::string Levels(const std::map<int, std::string>& rows = {}) {
  std::string s = R"({"levelList":[)";
  // One row fewer than the stages: a row holds the need for the step to the next level, and level
  // 100 has no next one.
  for (int n = 1; n <= 99; ++n) {
    auto given = rows.find(n);
    const std::string row =
        given != rows.end() ? given->second : fmt::format(R"({{"level":{},"needExpToNext":{}}})", n, 10 * n);
    s += (n > 1 && !row.empty() ? "," : "") + row;
  }
  return s + "]}";
}

// Stage 2 and level 1 listed twice; levels 3 to 98 out of reach, so that a climb stops at 3.
const std::string kStages = Stages({{1, R"({"stage":1,"enemyHP":100,"enemyExp":5})"},
                                    {2, R"({"stage":2,"enemyHP":150,"enemyExp":33},{"stage":2,"enemyHP":999,"enemyExp":999})"},
                                    {50, R"({"stage":50,"enemyHP":5000,"enemyExp":7})"},
                                    {51, R"({"stage":51,"enemyHP":5100,"enemyExp":1})"}});
// Levels 1 and 2 need 100 and 200, so 300 experience reaches level 3, whose need is the largest
// 64-bit value. Level 99 keeps a need of 1000, so the step to 100 can be tested by starting there.
const std::string kLevels = [] {
  std::map<int, std::string> rows{{1, R"({"level":1,"needExpToNext":100},{"level":1,"needExpToNext":5})"},
                                  {2, R"({"level":2,"needExpToNext":200})"},
                                  {99, R"({"level":99,"needExpToNext":1000})"}};
  for (int n = 3; n <= 98; ++n) rows[n] = fmt::format(R"({{"level":{},"needExpToNext":9223372036854775807}})", n);
  return Levels(rows);
}();

TEST_F(ConfigManagerTest, ShippedTablesLoadWithoutWarnings) {
  auto* config = MakeConfig();
  EXPECT_EQ(ConfigManager::Instance(), config);
  EXPECT_TRUE(config->IsReady());
  EXPECT_THAT(TakeLog(), ElementsAre("关卡血量&经验配置加载完成", "玩家等级经验配置加载完成"));
  // FindStageHP does not clamp, so each of the 100 rows is really looked up; GetStageHP would
  // answer stages 51 to 100 from row 50. value_or(0) makes an absent row fail the same check as a
  // zero.
  for (int stage = 1; stage <= 100; ++stage) EXPECT_GT(config->FindStageHP(stage).value_or(0), 0) << stage;
  for (int level = 1; level <= 99; ++level) EXPECT_GT(config->GetLevelUpExp(level), 0) << level;
  EXPECT_THAT(sink->Messages(), IsEmpty());
}

TEST_F(ConfigManagerTest, DuplicateRowsWarnAndTheFirstWins) {
  UseTables(kStages.c_str(), kLevels.c_str());
  auto* config = MakeConfig();
  // A repeated stage row warns twice, once for health and once for experience; a repeated level
  // warns once. The warnings come before the "loaded" line of their own table, and the stages come
  // first.
  EXPECT_THAT(TakeLog(), ElementsAre("重复关卡配置：关卡2", "重复关卡经验配置：关卡2", "关卡血量&经验配置加载完成",
                                     "重复等级配置：等级1", "玩家等级经验配置加载完成"));
  EXPECT_EQ(config->GetStageHP(2), 150);
  EXPECT_EQ(config->GetStageExp(2), 33);
  EXPECT_EQ(config->GetLevelUpExp(1), 100);
  // Row 51 exists with health 5100 and experience 1, which tells the two kinds of lookup apart:
  // the strict one reads row 51, while the clamped one answers 7 from row 50.
  EXPECT_EQ(config->FindStageHP(51), 5100);
  EXPECT_EQ(config->GetStageExp(51), 7);  // 51 clamps to 50
}

TEST_F(ConfigManagerTest, LookupsClampToStageFiftyAndWarnOnMissingRows) {
  UseTables(kStages.c_str(), kLevels.c_str());
  auto* config = MakeConfig();
  // Drops the duplicate-row warnings from loading, which would otherwise be matched against the
  // cases below.
  sink->Clear();
  // The lookups run while this array is initialised, in the order of the braces, so their warnings
  // are already logged in case order when the loop starts. Stages clamp only at the upper end: 73
  // reads row 50, but 0 and -4 are looked up as they are and warn. Levels from 100 up answer 0
  // silently, while level 0 warns.
  struct {
    std::int64_t answer;
    std::int64_t expected;
    const char* warning;  // "" for none
  } cases[] = {
      {config->GetStageExp(73), 7, ""},
      {config->GetStageHP(73), 5000, ""},
      {config->GetStageHP(0), 0, "未找到关卡 0 的血量配置"},
      {config->GetStageExp(-4), 0, "未找到关卡 -4 的经验配置"},
      {config->GetLevelUpExp(100), 0, ""},
      {config->GetLevelUpExp(2147483647), 0, ""},
      {config->GetLevelUpExp(0), 0, "未找到等级 0 的升级经验配置"},
  };
  auto warnings = sink->Messages(ombrix::LogLevel::Warning);
  // Counts the warnings used up. A silent case uses none, so the comparison after the loop also
  // catches a warning that no case expects.
  std::size_t next = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    EXPECT_EQ(c.answer, c.expected);
    if (*c.warning) {
      // ASSERT and not EXPECT: with a warning lacking, the next line would read past the end of
      // the vector.
      ASSERT_LT(next, warnings.size());
      EXPECT_EQ(warnings[next++], c.warning);
    }
  }
  EXPECT_EQ(next, warnings.size());
  EXPECT_EQ(config->FindStageHP(101), std::nullopt);  // the strict lookup does not clamp
}

TEST_F(ConfigManagerTest, AddPlayerExpClimbsSeveralLevelsAndStopsAtOneHundred) {
  UseTables(kStages.c_str(), kLevels.c_str());
  auto* config = MakeConfig();
  using R = ConfigManager::AddExpResult;
  // The expected result lists the new level, the experience left over and the levels gained. For
  // 350 at level 1: minus 100 is 250 at level 2, minus 200 is 50 at level 3. In the last case the
  // sum does not wrap but stays at the 64-bit maximum, and the same two steps take 300 off it. A
  // level above 100 comes back as 100.
  struct {
    std::int32_t level;
    std::int64_t exp, add;
    R expected;
  } cases[] = {
      {1, 0, 350, {3, 50, 2}},   // level 3's requirement is out of reach: the climb stops there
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
  // Without a table the need is 0. That must count as "no climb" and not as a free level, so the
  // level stays 1 and the 50 is kept.
  EXPECT_EQ(config->AddPlayerExp(1, 0, 50), (ConfigManager::AddExpResult{1, 50, 0}));
  EXPECT_EQ(config->FindStageHP(1), std::nullopt);
  // Five lookups have run since TakeLog emptied the log, yet only four errors are expected, so not
  // every lookup reports the unloaded tables.
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error), ElementsAre("配置表未加载完成！", "配置表未加载完成！",
                                                                   "配置表未加载完成！", "配置表未加载完成！"));
}

TEST_F(ConfigManagerTest, BrokenTablesAreRejectedWholeWithTheReason) {
  // The first text breaks off inside a row. The other two are valid JSON of the wrong shape, an
  // array at the top and an object in place of the list, and share one reason.
  struct {
    const char* stages;
    const char* error;
  } cases[] = {
      {"{\"stageList\":[{\"stage\":1,", "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：不是有效的JSON"},
      {"[]", "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：缺少数组\"stageList\""},
      {R"({"stageList":{}})", "ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：缺少数组\"stageList\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stages);
    UseTables(c.stages, kLevels.c_str());
    Restart();
    // Has to come before MakeConfig: an error left from the previous case would make the count
    // below 2.
    sink->Clear();
    auto* config = MakeConfig();
    auto errors = sink->Messages(ombrix::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the start is compared, so further detail after the reason does not fail the test.
    EXPECT_THAT(errors[0], ::testing::StartsWith(c.error));
    EXPECT_FALSE(config->IsReady());
    // IsReady needs both tables, but a refused stage table does not throw away the level table.
    EXPECT_EQ(config->GetLevelUpExp(1), 100);  // the other table still loaded
  }
}

// A row that breaks its table's schema refuses the table, naming the row and the key in the log and
// on the start-up error page; a table that is fine loads as before.
TEST_F(ConfigManagerTest, RowsAreCheckedAgainstTheTablesSchema) {
  const std::string kMax64 = "9223372036854775807";
  // Each case breaks one table and keeps the other valid, so one error is expected. Paths count
  // rows from 0: stage 7 is stageList[6]. The stage 4294967298 is 2^32 + 2 and would pass for the
  // correct 2 if it were cut to 32 bits before the range check. Row 37 renamed to 38 gives 36, 38,
  // 38: a repeat is allowed, so the reported problem is the missing 37.
  struct {
    std::string stages, levels;
    const char* file;
    std::string why;  // the log's reason; the page shows its part before "（"
  } cases[] = {
      {R"({"stageList": []})", Levels(), "StageHP", "stageList 缺少 stage 为 1 的行（游戏需要 1 到 100 的每一关）"},
      {Stages({{7, R"({"stage":7,"enemyHP":0,"enemyExp":35})"}}), Levels(), "StageHP",
       "stageList[6].enemyHP 应为正整数（1 到 " + kMax64 + "，现为 0）"},
      {Stages({{3, R"({"stage":3,"enemyHP":300,"enemyExp":-5})"}}), Levels(), "StageHP",
       "stageList[2].enemyExp 应为正整数（1 到 " + kMax64 + "，现为 -5）"},
      {Stages({{1, R"({"stage":"1","enemyHP":100,"enemyExp":5})"}}), Levels(), "StageHP",
       "stageList[0].stage 应为正整数（1 到 2147483647，现为 \"1\"）"},
      {Stages({{2, R"({"stage":4294967298,"enemyHP":100,"enemyExp":5})"}}), Levels(), "StageHP",
       "stageList[1].stage 应为正整数（1 到 2147483647，现为 4294967298）"},
      {Stages({{4, "{}"}}), Levels(), "StageHP", "stageList[3] 缺少 stage"},
      {Stages({{1, "7"}}), Levels(), "StageHP", "stageList[0] 应为对象（现为 number）"},
      {Stages({{5, R"({"stage":5,"enemyHp":500,"enemyExp":25})"}}), Levels(), "StageHP",
       "stageList[4].enemyHp 不是表中的键（应为 enemyHP，键名区分大小写）"},
      {Stages({{6, R"({"stage":6,"enemyHP":600,"enemyExp":30,"boss":true})"}}), Levels(), "StageHP",
       "stageList[5].boss 不是表中的键（只有 stage、enemyHP、enemyExp）"},
      {Stages({{37, R"({"stage":38,"enemyHP":3800,"enemyExp":190})"}}), Levels(), "StageHP",
       "stageList 缺少 stage 为 37 的行（游戏需要 1 到 100 的每一关）"},
      {Stages({{10, R"({"stage":3,"enemyHP":300,"enemyExp":15})"}}), Levels(), "StageHP",
       "stageList[9].stage 应不小于上一行（行须按 stage 从小到大排列，现为 3，上一行为 9）"},
      {Stages({{100, ""}}), Levels(), "StageHP", "stageList 缺少 stage 为 100 的行（游戏需要 1 到 100 的每一关）"},
      // One flipped byte in a key name, and a level the game needs left out.
      {Stages(), Levels({{2, R"({"level":2,"needExpToNexT":20})"}}), "PlayerLevelExp",
       "levelList[1].needExpToNexT 不是表中的键（应为 needExpToNext，键名区分大小写）"},
      {Stages(), Levels({{99, ""}}), "PlayerLevelExp", "levelList 缺少 level 为 99 的行（游戏需要 1 到 99 的每一级）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    UseTables(c.stages.c_str(), c.levels.c_str());
    Restart();
    sink->Clear();
    auto* config = MakeConfig();
    const std::string file = std::string("ConfigJson/") + c.file + ".json";
    // Exactly one line is expected even where several things are wrong: the row "{}" lacks all
    // three keys, but only stage is named.
    EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error),
                ElementsAre("ConfigManager：Resources/" + file + " 格式错误，未加载：" + c.why));
    // The player sees the reason up to the first "（", so "应为正整数（1 到 …" is cut to "应为正整数". Where
    // there is no bracket, as in "stageList[3] 缺少 stage", find returns npos and substr keeps the
    // whole text.
    EXPECT_THAT(config->loadProblems(), ElementsAre(file + "（已损坏）\n" + c.why.substr(0, c.why.find("（"))));
    EXPECT_FALSE(config->IsReady());
  }
  // Stage 120 straight after 100 leaves a gap, which is accepted because only 1 to 100 must be
  // complete.
  UseTables(Stages({{100, R"({"stage":100,"enemyHP":1,"enemyExp":1},{"stage":120,"enemyHP":9,"enemyExp":9})"}}).c_str(),
            Levels({{99, R"({"level":99,"needExpToNext":1},{"level":100,"needExpToNext":1})"}}).c_str());
  Restart();
  sink->Clear();
  EXPECT_TRUE(MakeConfig()->IsReady());  // rows past the ones the game needs are allowed
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error), IsEmpty());
}

// In English the player's lines use English words around the file names; a wrong row shows where it
// is, and a reason that names no place (text that is no JSON) shows none.
TEST_F(ConfigManagerTest, ProblemsForThePlayerAreInTheirLanguage) {
  // The oversized text is a valid table followed by blanks, so nothing but its size can refuse it.
  struct {
    const char* name;
    std::optional<std::string> stages;  // none: no file
    const char* expected;
  } cases[] = {
      {"missing", std::nullopt, "ConfigJson/StageHP.json (missing)"},
      {"too large", Stages() + std::string(ombrix::kMaxTextFileBytes, ' '), "ConfigJson/StageHP.json (file too large)"},
      {"no JSON", std::string("{"), "ConfigJson/StageHP.json (damaged)\nnot valid JSON"},
      {"wrong key", Stages({{5, R"({"stage":5,"enemyHp":500,"enemyExp":25})"}}),
       "ConfigJson/StageHP.json (damaged)\nstageList[4].enemyHp is not a key of the table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // UseTables never deletes, so an old file has to go before a null table can mean "missing". On
    // the first pass there is no folder yet, which remove_all accepts.
    fs::remove_all(resources.path() / "ConfigJson");
    UseTables(c.stages ? c.stages->c_str() : nullptr, Levels().c_str());
    // Comes after UseTables, which puts the string tables under the current root, and before
    // MakeConfig, so that loading runs in English.
    ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
    EXPECT_THAT(MakeConfig()->loadProblems(), ElementsAre(c.expected));
    // The language is set on StringTable and not on the config manager, so it is put back before
    // the next case.
    ombrix::StringTable::Reset();
  }
  // The log keeps the whole reason in its own words.
  EXPECT_TRUE(sink->Contains("ConfigManager：Resources/ConfigJson/StageHP.json 格式错误，未加载：stageList[4].enemyHp "
                             "不是表中的键（应为 enemyHP，键名区分大小写）"));
}

// A table too large to read is said to be too large, not missing.
TEST_F(ConfigManagerTest, AnOversizedTableIsTooLargeNotMissing) {
  // The blanks alone fill the limit, so the file exceeds it by the length of the table in front.
  UseTables((Stages() + std::string(ombrix::kMaxTextFileBytes, ' ')).c_str(), Levels().c_str());
  auto* config = MakeConfig();
  EXPECT_THAT(config->loadProblems(), ElementsAre("ConfigJson/StageHP.json（文件过大）"));
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error),
              ElementsAre(::testing::StartsWith("ConfigManager：Resources/ConfigJson/StageHP.json 无法读取，未加载：larger than "
                                                "1048576 bytes")));
}

// Needs no fixture: both formatters are static and work without tables.
TEST(ConfigManagerFormat, FormatNumberUsesKAndMWithTwoDecimals) {
  // The unit is chosen before rounding, so 999999 becomes 1000.00K and not 1.00M. Halves round up
  // in decimal: 1.125 gives 1.13 and 2.675 gives 2.68, where plain binary formatting would give
  // 1.12 and 2.67. The largest value keeps seven significant digits, the rest being zeros.
  // Negative values get no unit.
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
