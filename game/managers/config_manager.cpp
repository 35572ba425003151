// Table loading with duplicate checks, lookups with their messages, and levelling.
#include "game/managers/config_manager.h"

#include <algorithm>
#include <filesystem>

#include "game/data/config_tables_json.h"
#include "game/format/checked_math.h"
#include "game/format/text_format.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {
namespace {

// Turns two JSON resources into ordered maps and answers stage and level questions from them. Init
// runs both loads, and each goes through LoadTable, which yields parsed rows or records a problem,
// and then AddFirst, which fills the maps. A map stays absent until its load succeeds, so the
// lookups can tell a table that never loaded from a row that isn't there. AddPlayerExp builds on
// GetLevelUpExp and changes no state, so the caller must store its result.
constexpr const char* kNotLoaded = "配置表未加载完成！";

// A table's problem on the start-up error card: the file's name (it stays as it is) and what is wrong
// with it, in the player's language.
std::string TableProblem(const char* key, const char* fileName) {
  return FormatText(ombrix::StringTable::Get(key), fileName);
}

// The line under a damaged table's name: the reason in the player's words up to its details in
// brackets ("stageList[3].enemyHP 应为正整数", "stageList[3].enemyHP should be a whole number from 1").
std::string DamageForPlayer(const std::string& shown) {
  return "\n" + shown.substr(0, std::min(shown.find("（"), shown.find(" (")));
}

// The table's text and parsed rows, or none after logging why. A table that is present but unreadable
// or wrong is reported as such rather than as missing, so a broken build is told apart from a lost file.
// Each problem is also added to `problems` in the player's words: the file, and for a wrong row the row
// and the key (DamageForPlayer).
template <class Config, class Parse>
std::optional<Config> LoadTable(const char* fileName, Parse parse, std::vector<std::string>& problems) {
  const std::filesystem::path path = ombrix::Resources::Root() / fileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ombrix::Log::Error(std::string("ConfigManager：找不到Resources/") + fileName);
    problems.push_back(TableProblem("start.table_missing", fileName));
    return std::nullopt;
  }
  std::string error;
  auto text = ombrix::ReadFileText(path, ombrix::kMaxTextFileBytes, &error);
  if (!text) {
    ombrix::Log::Error(std::string("ConfigManager：Resources/") + fileName + " 无法读取，未加载：" + error);
    const bool tooLarge = std::filesystem::file_size(path, ec) > ombrix::kMaxTextFileBytes;
    problems.push_back(TableProblem(tooLarge ? "start.table_too_large" : "start.table_unreadable", fileName));
    return std::nullopt;
  }
  std::string shown;
  auto config = parse(*text, &error, &shown);
  if (!config) {
    ombrix::Log::Error(std::string("ConfigManager：Resources/") + fileName + " 格式错误，未加载：" + error);
    problems.push_back(TableProblem("start.table_damaged", fileName) + DamageForPlayer(shown));
  }
  return config;
}

// Adds key → value unless the key is there already, which is warned about; the first row wins.
void AddFirst(std::map<std::int32_t, std::int64_t>& table, std::int32_t key, std::int64_t value,
              const char* duplicateWarning) {
  // emplace leaves an existing entry alone and returns false in second, so one call both keeps the
  // first row and detects the repeat.
  if (!table.emplace(key, value).second) ombrix::Log::Warning(FormatText(duplicateWarning, key));
}

}  // namespace

void ConfigManager::Init() {
  instance_ = this;
  LoadStageHPConfig();
  LoadPlayerLevelConfig();
}

void ConfigManager::OnDestroy() {
  // A newer instance may have registered since, and its registration must survive this one's end.
  if (instance_ == this) instance_ = nullptr;
}

void ConfigManager::LoadStageHPConfig() {
  auto config = LoadTable<StageHPConfig>("ConfigJson/StageHP.json", ParseStageHPConfig, _loadProblems);
  if (!config) return;
  _stageHpDict.emplace();
  _stageExpDict.emplace();
  for (const auto& row : config->stageList) {
    AddFirst(*_stageHpDict, row.stage, row.enemyHP, "重复关卡配置：关卡{0}");
    AddFirst(*_stageExpDict, row.stage, row.enemyExp, "重复关卡经验配置：关卡{0}");
  }
  ombrix::Log::Info("关卡血量&经验配置加载完成");
}

void ConfigManager::LoadPlayerLevelConfig() {
  auto config = LoadTable<PlayerLevelConfig>("ConfigJson/PlayerLevelExp.json", ParsePlayerLevelConfig, _loadProblems);
  if (!config) return;
  _levelExpDict.emplace();
  for (const auto& row : config->levelList) AddFirst(*_levelExpDict, row.level, row.needExpToNext, "重复等级配置：等级{0}");
  ombrix::Log::Info("玩家等级经验配置加载完成");
}

std::int64_t ConfigManager::StageLookup(const std::optional<Table>& table, std::int32_t stageNum,
                                        const char* missingRowWarning) const {
  if (!table) {
    ombrix::Log::Error(kNotLoaded);
    return 0;
  }
  // Stage 73 reads row 50, while stage 0 or -1 is looked up as it is and gets the warning if it
  // has no row.
  const std::int32_t stage = std::min(stageNum, MAX_STAGE);  // no lower clamp
  auto row = table->find(stage);
  if (row != table->end()) return row->second;
  ombrix::Log::Warning(FormatText(missingRowWarning, stage));
  return 0;
}

std::int64_t ConfigManager::GetStageHP(std::int32_t stageNum) const {
  return StageLookup(_stageHpDict, stageNum, "未找到关卡 {0} 的血量配置");
}

std::int64_t ConfigManager::GetStageExp(std::int32_t stageNum) const {
  return StageLookup(_stageExpDict, stageNum, "未找到关卡 {0} 的经验配置");
}

std::int64_t ConfigManager::GetLevelUpExp(std::int32_t level) const {
  if (!_levelExpDict) {
    ombrix::Log::Error(kNotLoaded);
    return 0;
  }
  // Tested before the lookup so that a player at the top level causes no missing-row warning.
  if (level >= MAX_LEVEL) return 0;
  auto row = _levelExpDict->find(level);
  if (row != _levelExpDict->end()) return row->second;
  ombrix::Log::Warning(FormatText("未找到等级 {0} 的升级经验配置", level));
  return 0;
}

std::optional<std::int64_t> ConfigManager::FindStageHP(std::int32_t stage) const {
  if (!_stageHpDict) return std::nullopt;
  auto row = _stageHpDict->find(stage);
  if (row == _stageHpDict->end()) return std::nullopt;
  return row->second;
}

ConfigManager::AddExpResult ConfigManager::AddPlayerExp(std::int32_t currentLevel, std::int64_t currentExp,
                                                        std::int64_t addExp) const {
  std::int64_t total = SaturatingAdd(currentExp, addExp);  // both may come from the save file
  // Experience goes on accumulating at the top level, and a level above it comes back as
  // MAX_LEVEL.
  if (currentLevel >= MAX_LEVEL) return {MAX_LEVEL, total, 0};
  // Pays for one level per pass. If level 3 needs 120 and level 4 needs 200, level 3 with 50 held
  // and 100 gained has 150, pays 120 and ends as level 4, 30 left, count 1.
  for (std::int32_t count = 0;; ) {
    const std::int32_t level = currentLevel + count;
    const std::int64_t need = GetLevelUpExp(level);
    // A need of 0 also means a missing table or row. Stopping there keeps the experience, where
    // going on would grant levels for nothing.
    if (need <= 0 || total < need) return {level, total, count};
    ++count;
    total -= need;
    // Equality is enough, since the start is below MAX_LEVEL and count grows by one.
    if (currentLevel + count == MAX_LEVEL) return {MAX_LEVEL, total, count};
  }
}

std::string ConfigManager::FormatNumber(std::int64_t value) {
  // The larger unit is tested first, as millions would also pass the thousands test. Negative
  // values pass neither and print as plain digits.
  if (value >= 1000000) return FormatF2(static_cast<float>(value) / 1000000.0f) + "M";
  if (value >= 1000) return FormatF2(static_cast<float>(value) / 1000.0f) + "K";
  return std::to_string(value);
}

}  // namespace dreamweave
