// The stage and level tables, loaded once at start-up from the text resources "ConfigJson/StageHP" and
// "ConfigJson/PlayerLevelExp", their lookups and the levelling arithmetic. A scene component; main
// thread. Relies on ombrix Resources and Log.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ombrix/core/component.h"

namespace dreamweave {

class ConfigManager : public ombrix::Component {
 public:
  struct AddExpResult {
    std::int32_t newLevel = 0;
    std::int64_t newExp = 0;
    std::int32_t levelUpCount = 0;
    bool operator==(const AddExpResult&) const = default;
  };

  static constexpr std::int32_t MAX_STAGE = 50;  // the highest stage whose values the lookups use
  static constexpr std::int32_t MAX_LEVEL = 100;

  // The registered instance (the last one whose Init ran), or null.
  static ConfigManager* Instance() { return instance_; }

  void Init();
  void LoadStageHPConfig();
  void LoadPlayerLevelConfig();
  // Both tables loaded. The start-up goes no further without them.
  bool IsReady() const { return _stageHpDict && _stageExpDict && _levelExpDict; }
  // The tables that could not be loaded in the player's language, each as "ConfigJson/StageHP.json（缺失）",
  // "…（文件过大）", "…（无法读取）", or "…（已损坏）" and on a second line what is wrong
  // ("stageList[3].enemyHP 应为正整数"; in English "… (damaged)" and where: "stageList[3].enemyHP").
  const std::vector<std::string>& loadProblems() const { return _loadProblems; }

  // Enemy health and kill experience of a stage, clamped to MAX_STAGE; 0 with a log line when missing.
  std::int64_t GetStageHP(std::int32_t stageNum) const;
  std::int64_t GetStageExp(std::int32_t stageNum) const;
  // Experience needed to leave level; 0 at MAX_LEVEL and above.
  std::int64_t GetLevelUpExp(std::int32_t level) const;
  // The strict lookup of a stage's full health (no clamp, no message): none when the table or the row
  // is missing. For the new record, the enemy's next stage and the dream weave.
  std::optional<std::int64_t> FindStageHP(std::int32_t stage) const;

  AddExpResult AddPlayerExp(std::int32_t currentLevel, std::int64_t currentExp, std::int64_t addExp) const;

  // Short number texts: "1.50K", "123.46M", plain digits below 1000.
  static std::string FormatNumber(std::int64_t value);
  static std::string FormatHP(std::int64_t value) { return FormatNumber(value); }

 protected:
  void OnDestroy() override;

 private:
  using Table = std::map<std::int32_t, std::int64_t>;
  std::int64_t StageLookup(const std::optional<Table>& table, std::int32_t stageNum,
                           const char* missingRowWarning) const;

  static inline ConfigManager* instance_ = nullptr;
  std::optional<Table> _stageHpDict;  // absent until loaded
  std::optional<Table> _stageExpDict;
  std::optional<Table> _levelExpDict;
  std::vector<std::string> _loadProblems;
};

}  // namespace dreamweave
