// Table rows from JSON, each checked against its table's schema: exactly its keys (case-sensitive), each a
// whole number of its field's width and at least 1, the rows in ascending order, and a row for every
// number the game looks up. One bad row refuses the table, so that a damaged file never plays as zeros.
#include "game/data/config_tables_json.h"

#include <cctype>
#include <cstdint>

#include "game/format/text_format.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log_quote.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {
namespace {

using json = nlohmann::json;
using ombrix::StringTable;

// Why a table is refused, as the log keeps it (the default language) and in the player's language.
struct Reason {
  std::string logged, shown;
};
template <class... Args>
Reason Say(const char* key, const Args&... args) {
  return {FormatText(StringTable::Default(key), args...), FormatText(StringTable::Get(key), args...)};
}

// One key of a row: its name, its width and where the row keeps it.
template <class Row>
struct KeySpec {
  const char* name;
  bool wide;  // 64-bit, else 32-bit
  std::int64_t Row::*wideField;
  std::int32_t Row::*narrowField;
};

// A table: its list, its keys (the first is the row's number), and the numbers that must have a row.
template <class Row>
struct TableSpec {
  const char* listKey;
  std::vector<KeySpec<Row>> keys;
  std::int32_t firstNeeded, lastNeeded;
  const char* neededWhat;  // the key of "每一关", for the message about a missing row
};

bool SameIgnoringCase(const std::string& a, const char* b) {
  std::string_view other(b);
  if (a.size() != other.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

// Why a key that is not the table's is refused, with the key it was probably meant to be.
template <class Row>
Reason UnknownKey(const std::string& where, const std::string& key, const std::vector<KeySpec<Row>>& keys) {
  const std::string quoted = ombrix::QuoteForLog(key, 64);
  Reason known;
  for (const auto& spec : keys) {
    if (SameIgnoringCase(key, spec.name)) return Say("table.key_case", where, quoted, spec.name);
    if (!known.logged.empty()) {
      known.logged += StringTable::Default("table.list_separator");
      known.shown += StringTable::Get("table.list_separator");
    }
    known.logged += spec.name;
    known.shown += spec.name;
  }
  return {FormatText(StringTable::Default("table.key_unknown"), where, quoted, known.logged),
          FormatText(StringTable::Get("table.key_unknown"), where, quoted, known.shown)};
}

// Reads one row into `row`; the reason when it breaks the schema.
template <class Row>
std::optional<Reason> ReadRow(const json& element, const std::string& where, const TableSpec<Row>& spec, Row& row) {
  if (!element.is_object()) return Say("table.not_object", where, element.type_name());
  for (const auto& item : element.items()) {
    bool known = false;
    for (const auto& key : spec.keys) known |= item.key() == key.name;
    if (!known) return UnknownKey(where, item.key(), spec.keys);
  }
  for (const auto& key : spec.keys) {
    auto value = element.find(key.name);
    if (value == element.end()) return Say("table.key_missing", where, key.name);
    const std::optional<std::int64_t> number =
        key.wide ? ombrix::AsInt64(*value)
                 : (ombrix::AsInt32(*value) ? std::optional<std::int64_t>(*ombrix::AsInt32(*value)) : std::nullopt);
    if (!number || *number < 1) {
      const std::int64_t largest = key.wide ? INT64_MAX : INT32_MAX;
      return Say("table.not_positive", where, key.name, largest, ombrix::QuoteForLog(value->dump(), 64));
    }
    if (key.wide) row.*key.wideField = *number;
    else row.*key.narrowField = static_cast<std::int32_t>(*number);
  }
  return std::nullopt;
}

template <class Row>
std::optional<std::vector<Row>> ParseRows(std::string_view text, const TableSpec<Row>& spec, std::string* error,
                                          std::string* shown) {
  auto fail = [&](Reason why) -> std::optional<std::vector<Row>> {
    if (error) *error = std::move(why.logged);
    if (shown) *shown = std::move(why.shown);
    return std::nullopt;
  };
  std::string parseError;
  auto root = ombrix::ParseJson(text, &parseError);
  if (!root) return fail(Say("table.not_json", parseError));
  auto list = root->is_object() ? root->find(spec.listKey) : root->end();
  if (!root->is_object() || list == root->end() || !list->is_array()) return fail(Say("table.no_list", spec.listKey));
  const KeySpec<Row>& number = spec.keys.front();
  std::vector<Row> rows;
  rows.reserve(list->size());
  std::int32_t needed = spec.firstNeeded;  // the next number that must have a row
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string where = std::string(spec.listKey) + "[" + std::to_string(i) + "]";
    Row row;
    if (auto why = ReadRow((*list)[i], where, spec, row)) return fail(*why);
    const std::int32_t n = row.*number.narrowField;
    // A repeat of the row before is the duplicate the loader warns about; a step back is out of order.
    if (!rows.empty() && n < rows.back().*number.narrowField)
      return fail(Say("table.out_of_order", where, number.name, n, rows.back().*number.narrowField));
    if (n > needed && needed <= spec.lastNeeded) break;
    if (n == needed) ++needed;
    rows.push_back(row);
  }
  if (needed <= spec.lastNeeded) {
    const char* key = "table.row_missing";
    return fail({FormatText(StringTable::Default(key), spec.listKey, number.name, needed, spec.firstNeeded,
                            spec.lastNeeded, StringTable::Default(spec.neededWhat)),
                 FormatText(StringTable::Get(key), spec.listKey, number.name, needed, spec.firstNeeded, spec.lastNeeded,
                            StringTable::Get(spec.neededWhat))});
  }
  return rows;
}

}  // namespace

std::optional<StageHPConfig> ParseStageHPConfig(std::string_view text, std::string* error, std::string* shown) {
  // Health is looked up strictly for stages 1 to 100 (an enemy's stage reaches 100).
  static const TableSpec<StageHPData> spec{"stageList",
                                           {{"stage", false, nullptr, &StageHPData::stage},
                                            {"enemyHP", true, &StageHPData::enemyHP, nullptr},
                                            {"enemyExp", true, &StageHPData::enemyExp, nullptr}},
                                           1,
                                           100,
                                           "table.every_stage"};
  auto rows = ParseRows(text, spec, error, shown);
  if (!rows) return std::nullopt;
  return StageHPConfig{std::move(*rows)};
}

std::optional<PlayerLevelConfig> ParsePlayerLevelConfig(std::string_view text, std::string* error, std::string* shown) {
  // Levels 1 to 99 need a requirement; level 100 is the last.
  static const TableSpec<PlayerLevelData> spec{"levelList",
                                               {{"level", false, nullptr, &PlayerLevelData::level},
                                                {"needExpToNext", true, &PlayerLevelData::needExpToNext, nullptr}},
                                               1,
                                               99,
                                               "table.every_level"};
  auto rows = ParseRows(text, spec, error, shown);
  if (!rows) return std::nullopt;
  return PlayerLevelConfig{std::move(*rows)};
}

}  // namespace dreamweave
