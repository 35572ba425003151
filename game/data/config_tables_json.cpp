// Table rows from JSON: every row checked, so one bad value rejects the table instead of reading as a
// wrapped or truncated number.
#include "game/data/config_tables_json.h"

#include "ombrix/core/json_safe.h"

namespace dreamweave {
namespace {

using json = nlohmann::json;

// One optional integer key of a row; false when present with the wrong kind or range.
template <class Int>
bool ReadKey(const json& row, const char* key, Int& field) {
  auto value = row.find(key);
  if (value == row.end()) return true;
  std::optional<Int> read;
  if constexpr (sizeof(Int) == 4) {
    read = ombrix::AsInt32(*value);
  } else {
    read = ombrix::AsInt64(*value);
  }
  if (read) field = *read;
  return read.has_value();
}

// The array under listKey, each element read by readRow; errors name the row and key.
template <class Row, class ReadRow>
std::optional<std::vector<Row>> ParseRows(std::string_view text, const char* listKey, ReadRow readRow,
                                          std::string* error) {
  std::string parseError;
  auto root = ombrix::ParseJson(text, &parseError);
  if (!root) {
    *error = "不是有效的JSON（" + parseError + "）";
    return std::nullopt;
  }
  auto list = root->is_object() ? root->find(listKey) : root->end();
  if (!root->is_object() || list == root->end() || !list->is_array()) {
    *error = std::string("缺少数组\"") + listKey + "\"";
    return std::nullopt;
  }
  std::vector<Row> rows;
  rows.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& element = (*list)[i];
    Row row;
    const char* badKey = element.is_object() ? readRow(element, row) : "";
    if (badKey) {
      *error = std::string(listKey) + "[" + std::to_string(i) + "]" + (*badKey ? std::string(".") + badKey : "") +
               " 的类型错误或数值超出范围";
      return std::nullopt;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::optional<StageHPConfig> ParseStageHPConfig(std::string_view text, std::string* error) {
  auto rows = ParseRows<StageHPData>(
      text, "stageList",
      [](const json& element, StageHPData& row) -> const char* {
        if (!ReadKey(element, "stage", row.stage)) return "stage";
        if (!ReadKey(element, "enemyHP", row.enemyHP)) return "enemyHP";
        if (!ReadKey(element, "enemyExp", row.enemyExp)) return "enemyExp";
        return nullptr;
      },
      error);
  if (!rows) return std::nullopt;
  return StageHPConfig{std::move(*rows)};
}

std::optional<PlayerLevelConfig> ParsePlayerLevelConfig(std::string_view text, std::string* error) {
  auto rows = ParseRows<PlayerLevelData>(
      text, "levelList",
      [](const json& element, PlayerLevelData& row) -> const char* {
        if (!ReadKey(element, "level", row.level)) return "level";
        if (!ReadKey(element, "needExpToNext", row.needExpToNext)) return "needExpToNext";
        return nullptr;
      },
      error);
  if (!rows) return std::nullopt;
  return PlayerLevelConfig{std::move(*rows)};
}

}  // namespace dreamweave
